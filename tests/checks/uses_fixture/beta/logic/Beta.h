#pragma once

int betaValue();
