// The main window's handlers, bound to the pages' controls: each a short call into the
// page that does the work.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include "data_module.h"
#include "error_box.h"
#include "form_main.h"
#include "keytool/error_texts.h"
#include "keytool/key_database.h"
#include "pages/clock_key_page.h"
#include "pages/code_generator_page.h"
#include "pages/custom_key_group.h"
#include "pages/key_info_page.h"
#include "pages/project_choice.h"
#include "pages/project_page.h"
#include "pages/test_run_page.h"

namespace keytool {

// Routes signals from the pages' controls into slots of the main window, where work that touches
// more than one page is joined up. Custom keys come from one store but are listed on two pages, so
// LoadCustomKeys fills both key groups together, and ChooseKey decides whether the button that
// depends on a key is enabled. After NewProject or GenerateFunction on the generator page, the
// project page is told to show its project again. Some controls share a slot, so a button, a menu
// entry and a double click can run the same code. The page pointers are used at once, so the pages
// must be built first.
void TFormMain::BindHandlers() {
  connect(N6, &QAction::triggered, this, &TFormMain::N6Click);
  connect(N7, &QAction::triggered, this, &TFormMain::N7Click);
  connect(TabSheet3, &TestRunPage::filesDropped, this, &TFormMain::AppMessageDropFiles);

  CodeGeneratorPage* generator = TabSheet1;
  // The text signal is used here, not the index one, because a typed name changes the text without
  // moving the index.
  connect(generator->ComboBox1, &QComboBox::currentTextChanged, this, &TFormMain::ComboBox1Change);
  connect(generator->ComboBox5, &QComboBox::currentIndexChanged, this, &TFormMain::ComboBox5Change);
  connect(generator->ComboBox6, &QComboBox::currentIndexChanged, this, &TFormMain::ComboBox6Change);
  connect(generator->BitBtn1, &QPushButton::clicked, this, &TFormMain::BitBtn1Click);
  connect(generator->BitBtn6, &QPushButton::clicked, this, &TFormMain::BitBtn6Click);
  connect(generator->BitBtn10, &QPushButton::clicked, this, &TFormMain::BitBtn10Click);
  connect(generator->BitBtn3, &QPushButton::clicked, this, &TFormMain::BitBtn3Click);
  // Shares its slot with the project page's BitBtn2: the key is added through that page's group,
  // and the callback passed along refills both lists.
  connect(generator->BitBtn4, &QPushButton::clicked, this, &TFormMain::BitBtn2Click);
  connect(generator->BitBtn5, &QPushButton::clicked, this, &TFormMain::BitBtn5Click);
  connect(generator->BitBtn8, &QPushButton::clicked, this, &TFormMain::BitBtn8Click);

  ProjectPage* project = TabSheet4;
  connect(project->ComboBox3, &QComboBox::currentTextChanged, this, &TFormMain::ComboBox3Change);
  connect(project->BitBtn2, &QPushButton::clicked, this, &TFormMain::BitBtn2Click);
  connect(project->BitBtn7, &QPushButton::clicked, this, &TFormMain::BitBtn7Click);
  connect(project->BitBtn9, &QPushButton::clicked, this, &TFormMain::BitBtn8Click);
  connect(project->BitBtn22, &QPushButton::clicked, this, &TFormMain::BitBtn22Click);
  connect(project->BitBtn17, &QPushButton::clicked, this, &TFormMain::BitBtn17Click);
  connect(project->BitBtn14, &QPushButton::clicked, this, &TFormMain::BitBtn14Click);
  connect(project->BitBtn21, &QPushButton::clicked, this, &TFormMain::BitBtn21Click);
  connect(project->BitBtn19, &QPushButton::clicked, this, &TFormMain::BitBtn19Click);
  connect(project->BitBtn18, &QPushButton::clicked, this, &TFormMain::N2Click);
  // BitBtn23Click returns a bool, which Qt drops when a signal calls it; the result is of use to
  // direct callers.
  connect(project->BitBtn23, &QPushButton::clicked, this, &TFormMain::BitBtn23Click);
  connect(project->ListView1, &QTreeWidget::itemSelectionChanged, this, &TFormMain::ListView1SelectItem);
  // The signal carries an item and a column, but Qt drops arguments that a slot does not take, so
  // the handler works from the selection.
  connect(project->ListView1, &QTreeWidget::itemDoubleClicked, this, &TFormMain::BitBtn19Click);
  connect(project, &ProjectPage::nameEdited, this, &TFormMain::ListView1Edited);
  connect(project->N1, &QAction::triggered, this, &TFormMain::N1Click);
  connect(project->N2, &QAction::triggered, this, &TFormMain::N2Click);
  connect(project->N3, &QAction::triggered, this, &TFormMain::BitBtn21Click);
  connect(project->E1, &QAction::triggered, this, &TFormMain::BitBtn19Click);
  connect(project->PopupMenu1, &QMenu::aboutToShow, this, &TFormMain::PopupMenu1Popup);

  connect(PageControl1, &QTabWidget::currentChanged, this, &TFormMain::PageShown);

  KeyInfoPage* info = TabSheet2;
  connect(info->BitBtn12, &QPushButton::clicked, this, &TFormMain::BitBtn12Click);
  connect(info->BitBtn20, &QPushButton::clicked, this, &TFormMain::BitBtn20Click);

  ClockKeyPage* clock = TabSheet6;
  connect(clock->SpeedButton4, &QAbstractButton::clicked, this, [this] { ProcGetTimeKeyIDClick(TabSheet6->SpeedButton4); });
  // A non-null sender marks a click by the user, while TabSheet6Show calls the same method with
  // nullptr when the page opens.
  connect(clock->BitBtn35, &QPushButton::clicked, this, [this] { ProcPasswordClick(TabSheet6->BitBtn35); });
  connect(clock->BitBtn36, &QPushButton::clicked, this, [this] { ProcPasswordClick(TabSheet6->BitBtn36); });
  connect(clock->BitBtn28, &QPushButton::clicked, this, &TFormMain::BitBtn28Click);
  connect(clock->BitBtn29, &QPushButton::clicked, this, &TFormMain::BitBtn29Click);
  connect(clock->BitBtn37, &QPushButton::clicked, this, &TFormMain::BitBtn37Click);
  connect(clock->BitBtn38, &QPushButton::clicked, this, &TFormMain::BitBtn38Click);
  connect(clock->BitBtn39, &QPushButton::clicked, this, &TFormMain::BitBtn39Click);
  connect(clock->BitBtn40, &QPushButton::clicked, this, &TFormMain::BitBtn40Click);

  TestRunPage* test = TabSheet3;
  connect(test->BitBtn15, &QPushButton::clicked, this, &TFormMain::BitBtn15Click);
  // textChanged, unlike textEdited, also fires when code sets the text, so the sets are forgotten
  // for a path filled in by the program as well as for a typed one.
  connect(test->LabeledEdit1, &QLineEdit::textChanged, this, &TFormMain::LabeledEdit1Change);
  connect(test->ComboBox7, &DropDownList::dropDown, this, &TFormMain::ComboBox7DropDown);
  connect(test->ComboBox7, &QComboBox::currentIndexChanged, this, &TFormMain::ComboBox7Change);
  connect(test->BitBtn11, &QPushButton::clicked, this, &TFormMain::BitBtn11Click);
  connect(test->BitBtn16, &QPushButton::clicked, this, &TFormMain::BitBtn16Click);
}

// Refreshes the two pages that reload on entry; the others keep what they showed. When no tab is
// left the index is -1 and widget() returns null, which matches neither page.
void TFormMain::PageShown(int index) {
  QWidget* page = PageControl1->widget(index);
  if (page == TabSheet2) TabSheet2Show();
  if (page == TabSheet6) TabSheet6Show();
}

// Code generator

void TFormMain::ComboBox5Change() { TabSheet1->LanguageChosen(); }

void TFormMain::ComboBox6Change() { TabSheet1->FunctionChosen(); }

// The generator's project may be the one open on the instruction-set page, whose list then
// shows what the generator did to it.

void TFormMain::BitBtn1Click() {
  // A new project replaces its files: unsaved edits of the instruction-set page are not
  // dropped without its question.
  TabSheet1->NewProject([this](const std::string& path) { return TabSheet4->MayReplace(path); });
  // Runs whatever came of NewProject, since its result is not looked at here.
  TabSheet4->ShowProject();
}

void TFormMain::BitBtn6Click() { TabSheet1->OpenProject(); }

void TFormMain::BitBtn10Click() {
  // The generator's project on the instruction-set page, with the same custom key.
  const QString path = TabSheet1->ProjectToView();
  // The order matters: the user is asked about unsaved edits before the other file replaces them.
  // An empty path, a refusal or a failed open stops here, with the current tab still in front.
  if (path.isEmpty() || !TabSheet4->AskToSave() || !TabSheet4->OpenProjectFile(path)) return;
  PageControl1->setCurrentWidget(TabSheet4);
  {
    // The key lists hold the same names; a name typed into the generator's list counts too.
    QComboBox* list = TabSheet4->ComboBox3;
    // With signals blocked the key is looked up once, by the direct call to ComboBox3Change below.
    // The signal alone would not do, as it stays silent when the list already shows that name.
    const QSignalBlocker block(list);
    // The typed text wins over the index. If "beta" is typed while the index is still 0 and "beta"
    // is entry 2, findText gives 2; if the text is in no entry it gives -1 and the index 0 is
    // used.
    const int typed = list->findText(TabSheet1->ComboBox1->currentText());
    list->setCurrentIndex(typed >= 0 ? typed : TabSheet1->ComboBox1->currentIndex());
  }
  ComboBox3Change();
  TabSheet4->ListView1->setFocus();
}

void TFormMain::BitBtn3Click() {
  TabSheet1->GenerateFunction();
  TabSheet4->ShowProject();
}

// Custom keys

void TFormMain::LoadCustomKeys() {
  // Stays empty if the names cannot be read, and both groups are then filled with no names. A read
  // failure is reported just when the store is open; a closed store is passed over in silence.
  std::vector<std::string> names;
  if (auto stored = data_.ADOTCurrentKey.Names())
    names = std::move(*stored);
  else if (data_.ADOTCurrentKey.IsOpen())
    ShowIoError(*services_.prompt, DatabaseFailureText(kCustomKeyDbName));
  TabSheet1->KeyGroup->Fill(names);
  TabSheet4->KeyGroup->Fill(names);
  // Neither button may act on a key chosen before the refill. ChooseKey turns them on again once a
  // stored key is chosen.
  TabSheet1->BitBtn3->setEnabled(false);
  TabSheet4->BitBtn22->setEnabled(false);
}

// Turns the group's answer into the state of the button that needs a key. No choice switches it
// off; a stored key switches it on if ready is true, so a found key with ready false still leaves
// it off. A name the store does not know means the lists are out of step, so both are loaded
// afresh, which switches the button off too.
void TFormMain::ChooseKey(CustomKeyGroup* group, QWidget* dependent, bool ready) {
  switch (group->ShowChosenKey()) {
    case CustomKeyGroup::Choice::None: dependent->setEnabled(false); break;
    case CustomKeyGroup::Choice::Stored: dependent->setEnabled(ready); break;
    case CustomKeyGroup::Choice::Unknown: LoadCustomKeys(); break;
  }
}

// The generator needs more than a key, so its own readiness is passed along, whereas
// ComboBox3Change passes true.
void TFormMain::ComboBox1Change() {
  ChooseKey(TabSheet1->KeyGroup, TabSheet1->BitBtn3, TabSheet1->IsGeneratorReady());
  TabSheet1->ShowHint();
}

void TFormMain::ComboBox3Change() { ChooseKey(TabSheet4->KeyGroup, TabSheet4->BitBtn22, true); }

// Reloads when DeleteChosenKey returns true; otherwise both lists and the current choice stay as
// they are. Both pages' delete buttons come through here with their own group.
void TFormMain::DeleteKey(CustomKeyGroup* group) {
  if (group->DeleteChosenKey()) LoadCustomKeys();
}

void TFormMain::BitBtn5Click() { DeleteKey(TabSheet1->KeyGroup); }

void TFormMain::BitBtn7Click() { DeleteKey(TabSheet4->KeyGroup); }

// Serves both pages. The reload is handed over as a callback, so AddKey decides when the lists are
// refilled.
void TFormMain::BitBtn2Click() { TabSheet4->KeyGroup->AddKey([this] { LoadCustomKeys(); }); }

void TFormMain::BitBtn8Click() { TabSheet4->KeyGroup->BackupKeys(); }

// Projects

void TFormMain::BitBtn17Click() { TabSheet4->NewProject(); }

void TFormMain::BitBtn14Click() { TabSheet4->OpenProject(); }

bool TFormMain::BitBtn23Click() { return TabSheet4->SaveProject(); }

void TFormMain::BitBtn21Click() { TabSheet4->AddSet(); }

void TFormMain::BitBtn19Click() { TabSheet4->ModifySelectedSet(); }

void TFormMain::N2Click() { TabSheet4->DeleteSelectedSet(); }

void TFormMain::N1Click() { TabSheet4->StartRenaming(); }

void TFormMain::ListView1Edited() { TabSheet4->FinishRenaming(); }

void TFormMain::ListView1SelectItem() { TabSheet4->ShowSelectedSet(); }

void TFormMain::PopupMenu1Popup() { TabSheet4->EnableMenuAdd(); }

void TFormMain::BitBtn22Click() { TabSheet4->CompileProject(); }

// Key information and key memory

void TFormMain::ShowKeyInfo() {
  // Label65 sits on the clock page but is emptied here, so its text does not outlive a refresh of
  // the key information.
  TabSheet6->Label65->clear();
  TabSheet2->ShowKeyInfo();
}

void TFormMain::TabSheet2Show() { ShowKeyInfo(); }

void TFormMain::BitBtn12Click() { TabSheet2->ReadMemory(); }

void TFormMain::BitBtn20Click() { TabSheet2->WriteMemory(); }

// Clock key

void TFormMain::TabSheet6Show() { ProcPasswordClick(nullptr); }

void TFormMain::ProcGetTimeKeyIDClick(QObject* sender) { TabSheet6->ReadShortId(sender != nullptr); }

// The sender is reduced to a yes or no: true for either password button, false when the page
// opens. Which button was pressed does not reach the page.
void TFormMain::ProcPasswordClick(QObject* sender) { TabSheet6->LoadStoredPasswords(sender != nullptr); }

void TFormMain::BitBtn28Click() { TabSheet6->SetReadPassword(); }

void TFormMain::BitBtn29Click() { TabSheet6->SetWritePassword(); }

void TFormMain::BitBtn37Click() { TabSheet6->RandomReadPassword(); }

void TFormMain::BitBtn38Click() { TabSheet6->RandomWritePassword(); }

void TFormMain::BitBtn39Click() { TabSheet6->ReadProtected(); }

void TFormMain::BitBtn40Click() { TabSheet6->WriteProtected(); }

// Test run

void TFormMain::BitBtn15Click() {
  // Compiled files lie beside their projects: the instruction-set page's, else the generator's.
  const QString folder = ProjectFolder(TabSheet4->Project());
  // The generator's folder is worked out just when the first one is empty. If both are empty,
  // ChooseCompiledFile receives an empty folder.
  TabSheet3->ChooseCompiledFile(folder.isEmpty() ? ProjectFolder(TabSheet1->Project()) : folder);
}

// Sets listed for the former path must not be offered for the new one. They are listed again when
// ComboBox7 drops down, which spares a file read for each letter typed.
void TFormMain::LabeledEdit1Change() { TabSheet3->ForgetSets(); }

void TFormMain::ComboBox7DropDown() { TabSheet3->ListSets(); }

// currentIndexChanged also fires when code empties or refills the list, so this can run with index
// -1, when no set is chosen.
void TFormMain::ComboBox7Change() { TabSheet3->ShowChosenSet(); }

void TFormMain::BitBtn11Click() { TabSheet3->RandomInputs(); }

void TFormMain::BitBtn16Click() { TabSheet3->Run(); }

}  // namespace keytool
