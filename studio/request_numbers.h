// Whole numbers in a request, judged on their full value: JSON carries
// integers of any 64 bits, and one past an int's range must be refused, not
// cut down to the int it wraps to.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace kivdb_studio {

// The value when it is a whole number from low to high; nothing otherwise.
inline std::optional<long long> WholeNumberIn(const nlohmann::json& value, long long low, long long high) {
    if (value.is_number_unsigned()) {
        const unsigned long long n = value.get<unsigned long long>();
        if (high < 0 || n > static_cast<unsigned long long>(high) || static_cast<long long>(n) < low) return std::nullopt;
        return static_cast<long long>(n);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const long long n = value.get<long long>();
    if (n < low || n > high) return std::nullopt;
    return n;
}

}  // namespace kivdb_studio
