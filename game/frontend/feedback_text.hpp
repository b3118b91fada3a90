#pragma once
// The feedback mail's text, laid out line by line the way the support team reads it.
#include <string>

namespace game {

struct FeedbackData {
    std::string user_mail;
    std::string company_name;
    std::string product_name;
    std::string identifier;
    std::string version;
    std::string engine_version;
    std::string system_language;
    std::string platform_name;
    int rate = 0;
    std::string message;  // may span several lines
};

// Every line ends with a line feed; the rules are 58 hyphen-minus characters.
std::string feedback_text(const FeedbackData& d);

}  // namespace game
