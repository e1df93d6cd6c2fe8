#include "mail/CkString.h"
