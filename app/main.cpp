// The program entry: until the application modules exist, the binary starts and ends.
int main() { return 0; }
