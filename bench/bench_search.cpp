// Placeholder: the search filter benchmark arrives with the picker.
int main() { return 0; }
