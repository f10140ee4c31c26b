#pragma once

// A locale whose decimal separator is a comma (German), for tests that numbers stay in the C locale.
// The build makes it into its test-locales folder, where LOCPATH points, so the machine needs none
// installed. While an instance lives the process runs in that locale; the previous one comes back
// afterwards.
class CommaLocale
{
  public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    // False when the locale is not there (the build's test_locales target did not run); the test then
    // cannot check anything.
    bool Active() const { return m_active; }

  private:
    bool m_active = false;
    char m_previous[256] = {};
};
