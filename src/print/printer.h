// The printer channel.
#pragma once

#include <string>

namespace printer {

void BindPrinterChannel();  // binds the channel to "LPT1"; opens nothing
const std::string& PrinterDevice();

}  // namespace printer
