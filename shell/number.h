// Every number the program keeps, shows, reads or computes with: IEEE 754
// single precision, so whole numbers are exact up to 16,777,216.
#pragma once

using Number = float;
