// What every window of the program is given: the books, the session, the way to talk to the
// user, the interface texts, the settings, this workstation's lock on the data folder and the
// data module with the table rules.
#pragma once

class Database;
class MasterData;
class Prompter;
class Settings;
class UiTexts;
class WorkstationLock;
struct Session;

struct ShellServices {
    Database &db;
    Session &session;
    Prompter &prompter;
    UiTexts &texts;
    Settings &settings;
    WorkstationLock *lock = nullptr; // null when the folder is not shared (tests)
    MasterData *masterData = nullptr;
};
