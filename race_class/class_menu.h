// The classes screen: stores one of the eight classes and warns, without
// refusing, when the stored race may not take it.
#pragma once

void classMenu();
