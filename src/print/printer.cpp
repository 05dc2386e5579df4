#include "print/printer.h"

namespace printer {
namespace {
std::string device;
}

void BindPrinterChannel() {
    device = "LPT1";
}

const std::string& PrinterDevice() {
    return device;
}

}  // namespace printer
