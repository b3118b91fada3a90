#pragma once
// The persistent integer settings as the game sees them. The runtime plugs in
// the SQLite store; tests may use MemoryPrefs.
#include <map>
#include <string>

namespace engine {

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual int get_int(const std::string& key, int default_value) const = 0;
    virtual void set_int(const std::string& key, int value) = 0;
    virtual bool has_key(const std::string& key) const = 0;
    virtual void delete_all() = 0;
};

// In-memory settings for tests and for runs whose data directory cannot be written.
class MemoryPrefs : public Prefs {
public:
    int get_int(const std::string& key, int d) const override {
        auto it = values_.find(key);
        return it == values_.end() ? d : it->second;
    }
    void set_int(const std::string& key, int v) override { values_[key] = v; }
    bool has_key(const std::string& key) const override { return values_.count(key) != 0; }
    void delete_all() override { values_.clear(); }

private:
    std::map<std::string, int> values_;
};

}  // namespace engine
