/*
 * Defines the single shared instance, its pointers null until set.
 */
#include "platform/installed_services.h"

InstalledServices installedServices;
