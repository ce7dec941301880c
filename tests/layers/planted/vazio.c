/* Defines a single function that returns 0 and includes nothing. */
int qrv_planted(void) { return 0; }
