UPDATE revisions SET stored = 'files/none';
DELETE FROM configurations WHERE position = 0;
