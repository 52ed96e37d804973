/*
 * Defines low(), returning 1; includes High.h only under INCLUDE_HIGH.
 */
#include "low/Low.h"

#ifdef INCLUDE_HIGH
#include "high/High.h"
#endif

int low()
{
    return 1;
}
