#pragma once

int coreValue();
