// Builds the tests' precompiled header once; every test executable reuses it.
int main() {
    return 0;
}
