UPDATE vault SET value = 'OTHER' WHERE key = 'server';
