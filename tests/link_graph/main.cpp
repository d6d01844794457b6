// An empty program: each library of the tree is linked into it whole, with only the libraries it
// declares, so that a call into a library it does not link is a link error of the build.
int main() { return 0; }
