#pragma once

#include <utility>

// Gives a field a new value and tells whether that changed it, so that a setter that changes
// nothing returns before it repaints or announces anything.
template <class T, class V> bool assignIfDifferent(T& field, V&& value)
{
    if (field == value)
        return false;
    field = std::forward<V>(value);
    return true;
}
