#pragma once

struct AlphaRequest {
    int value = 0;
};
