UPDATE users SET password = NULL;
UPDATE revisions SET revision = -1;
