/*
 * Declares high(), which Low.cpp includes only when INCLUDE_HIGH is defined.
 */
#pragma once

int high();
