// Every place in the program that can end the run through the fatal
// report, with the fixed call site it shows. The first number is the
// subsystem, the second the place within it.
#pragma once

#include "platform/failure.h"

namespace callSites {

// Program shell
inline constexpr CallSite keyWait{0x1000, 0x0010};    // a menu key wait meets the end of input
inline constexpr CallSite lineEntry{0x1000, 0x0020};  // a line entry meets the end of input
inline constexpr CallSite unexpectedEnd{0x1000, 0x0030};  // an exception escaped (memory ran out)

// Character sheet on paper
inline constexpr CallSite printerOpen{0x6000, 0x0010};
inline constexpr CallSite printerWrite{0x6000, 0x0020};
inline constexpr CallSite printerJobStart{0x6000, 0x0030};
inline constexpr CallSite printerJobFinish{0x6000, 0x0040};

// Character files
inline constexpr CallSite fileNameSave{0x7000, 0x0010};  // the name of a save is no file name
inline constexpr CallSite fileNameLoad{0x7000, 0x0020};  // the name of a load is no file name
inline constexpr CallSite fileOpenSave{0x7000, 0x0030};  // the old file's checks, the temporary file
inline constexpr CallSite fileOpenLoad{0x7000, 0x0040};
inline constexpr CallSite fileWrite{0x7000, 0x0050};
inline constexpr CallSite fileClose{0x7000, 0x0060};     // flush to the disk, rename over the old file
inline constexpr CallSite fileRead{0x7000, 0x0070};
inline constexpr CallSite textField{0x7000, 0x0080};     // a text field starts at the end of the file
inline constexpr CallSite numberField{0x7000, 0x0090};   // ... a number field, or its number overflows

}  // namespace callSites
