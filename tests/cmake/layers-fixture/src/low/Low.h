/*
 * Declares low(), the one function that Low.cpp defines.
 */
#pragma once

int low();
