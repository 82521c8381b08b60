UPDATE documents SET name = '';
UPDATE projects SET name = NULL WHERE id = 2;
INSERT INTO configurations VALUES (99, 1, 0, 'x');
