#include "shell/startup.h"

int main() {
    return shell::Run();
}
