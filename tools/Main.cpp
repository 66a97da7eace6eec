// gw_content_gen <content folder>: writes every model, sprite, sound and music track.
#include "contentgen/Generate.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    try {
        return gw::gen::GenerateAll(argv[1]) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gw_content_gen: %s\n", e.what());
        return 1;
    }
}
