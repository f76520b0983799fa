// The client takes no arguments and reads none.
#include "shell/platform.h"
#include "startup.h"

int main() { orvel::run_client(orvel::shell::native_platform()); }
