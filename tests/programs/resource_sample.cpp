// A small program with two RCDATA resources, rewritten by the unicows.dll test.
int main() { return 0; }
