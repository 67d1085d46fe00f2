#pragma once

#include <string>

inline std::string wholeName()
{
    return "whole";
}
