#pragma once
// An error a control raises to its caller, with the host's error number.

#include <stdexcept>
#include <string>

class ControlError : public std::runtime_error
{
public:
    ControlError(int number, const std::string &description)
        : std::runtime_error(description), Number(number) {}
    int Number;

    // The host's numbers for the errors the controls raise.
    enum : int {
        InvalidPropertyValue = 380,
        InvalidPropertyArrayIndex = 381,
        SetNotPermitted = 383,      // the property cannot be set now (design mode)
        GetNotPermitted = 394,      // the property cannot be read now (design mode)
        FileNotFound = 53,
        PathFileAccessError = 75,
    };
};
