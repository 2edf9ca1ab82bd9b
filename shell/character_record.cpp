/*
 * Defines the one shared record, starting with empty texts and zeros.
 */
#include "shell/character_record.h"

CharacterRecord record;
