/*
 * Flips every bit, so applying either function twice restores the value.
 */
#include "ccgamelibs/QMEncryptData.h"

unsigned encryptData(unsigned value) { return ~value; }

unsigned decryptData(unsigned value) { return ~value; }
