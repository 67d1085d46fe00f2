#pragma once

// Uses std::string without including <string>.
inline std::string looseName()
{
    return "loose";
}
