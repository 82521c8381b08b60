UPDATE projects SET parent = (SELECT id FROM projects WHERE name = 'Cables') WHERE name = 'Boards';
