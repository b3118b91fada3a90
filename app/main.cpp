// partyrun: the game's executable. Plays in a window, or runs headless for
// tests and tools. `partyrun --help` lists the commands.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/commands.hpp"

int main(int argc, char** argv) {
    CLI::App app{"partyrun: a knock-out party race against 30 bots.\n"
                 "Without a command it opens the game in a window (a headless tournament when there is no display)."};
    app.require_subcommand(0, 1);
    app::Commands commands(argv[0]);
    commands.add_to(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return commands.run(app);
}
