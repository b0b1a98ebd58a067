#pragma once

#include <QLatin1String>
#include <QObject>

// A control of a window by its object name; nullptr when there is none of that name and type.
template <class T> T* named(const QObject& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}
template <class T> T* named(const QObject* window, const char* name) { return named<T>(*window, name); }
