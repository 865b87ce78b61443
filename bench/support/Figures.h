#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <vector>

// How benchmarks report: one figure per line as "name: value unit", ratios as "name: 1.23".
namespace Figures
{

// The middle one of the measured times of a run.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline void print(const char* name, double value, const char* unit)
{
    std::printf("%s: %.*f %s\n", name, value == double(qint64(value)) ? 0 : 2, value, unit);
    std::fflush(stdout);
}

inline void printRatio(const char* name, double ratio)
{
    std::printf("%s: %.2f\n", name, ratio);
    std::fflush(stdout);
}

} // namespace Figures
