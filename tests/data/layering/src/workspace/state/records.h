/*
 * Provides the empty state type that commands take by reference.
 */
#pragma once
struct Records {};
