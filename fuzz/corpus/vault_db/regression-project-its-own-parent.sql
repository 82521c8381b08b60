UPDATE projects SET parent = id WHERE name = 'Boards';
