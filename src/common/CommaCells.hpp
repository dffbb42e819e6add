#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corv::common {

// The cells of a comma-separated line, empty ones kept: "a,,b," has four.
inline std::vector<std::string> commaCells(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string_view::npos;
         comma = line.find(',', start)) {
        cells.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

}  // namespace corv::common
