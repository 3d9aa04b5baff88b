// Entry point of the coach client.
int main() { return 0; }
