// brindlex-calc: works out the size to which a picture is resized before it is turned into
// sound for a waterfall display.
int main() { return 0; }
