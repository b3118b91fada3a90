/*
 * Builds the mail body in one pass by appending lines to a string, the sender and build data first
 * and the free message last. An empty field still leaves its label, so the layout stays the same.
 */
#include "game/frontend/feedback_text.hpp"

namespace game {

std::string feedback_text(const FeedbackData& d) {
    const std::string rule(58, '-');
    std::string t;
    auto line = [&t](const std::string& s) { t += s + "\n"; };
    line("Hi");
    line("This is a feedback message sent from your application.");
    line("");
    line("Feedback Data:");
    line(rule);
    line("User mail: " + d.user_mail);
    line("Company Name: " + d.company_name);
    line("Product Name: " + d.product_name);
    line("Bundle Identifier: " + d.identifier);
    line("Application Build Version: " + d.version);
    line("Korvo Build Version: " + d.engine_version);
    line("Device System Language: " + d.system_language);
    line("Platform: " + d.platform_name);
    line("User Rate: " + std::to_string(d.rate));
    line(rule);
    line("");
    line("Feedback Message:");
    line(rule);
    // Line breaks inside the message are kept; one at its end leaves a blank line before the
    // closing rule.
    line(d.message);
    line(rule);
    return t;
}

}  // namespace game
