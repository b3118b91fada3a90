// The autoplay command on its own, for runs before it joins partyrun's command line.
#include <CLI/CLI.hpp>

#include "app/autoplay.hpp"

int main(int argc, char** argv) {
    CLI::App app{"finish_autoplay: whole tournaments headless"};
    app.require_subcommand(1, 1);
    app::AutoplayOptions options;
    app::add_autoplay_command(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return app::autoplay_command(options, argv[0]);
}
