// Writes a long help text made of the shuffled paragraphs of a help text, for the start-up
// benchmark: bench_shuffled_help HELP BYTES [unique|repeating] > OUT (unique prose by default).
#include "ShuffledHelp.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    const std::string_view kind = argc == 4 ? argv[3] : "unique";
    if ((argc != 3 && argc != 4) || (kind != "unique" && kind != "repeating")) {
        std::cerr << "usage: bench_shuffled_help HELP BYTES [unique|repeating] > OUT\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string help{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const HelpProse prose = kind == "unique" ? HelpProse::Unique : HelpProse::Repeating;
    std::cout << shuffledHelp(help, std::strtoull(argv[2], nullptr, 10), prose);
    return std::cout.flush() ? 0 : 1;
}
