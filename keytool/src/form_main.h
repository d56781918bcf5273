// The main window: pages, menu, help, dropped files, device-change refresh, moving the
// window with the mouse, closing; the custom-key groups and the instruction-set project
// page live here too (form_main_keys.cpp, form_main_project.cpp).
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "services.h"
#include "set_results.h"

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace keytool {

class CompilerControl;
class MasterKeyControl;
class TDataModule1;
struct InstructionSetRecord;

class TFormMain : public QMainWindow, public EditSetResults, public AddSetResults {
  Q_OBJECT
 public:
  TFormMain(TDataModule1& data, const KeytoolServices& services, QWidget* parent = nullptr);
  ~TFormMain() override;  // FormDestroy

  // Library list, the two controls, the key lists. False when the program is to end.
  bool FormCreate();

  MasterKeyControl* MasterKeyControlObject() const { return master_key_.get(); }
  CompilerControl* CompilerControlObject() const { return compiler_.get(); }
  bool DeviceNotifyEnabled() const { return device_notify_enabled_; }
  bool InDeviceRefresh() const { return in_device_refresh_; }
  int DeviceRefreshCount() const { return device_refresh_count_; }
  const std::string& KeyPath() const { return key_path_; }

  // Fields of the window.
  QStringList FTestSets;
  bool FDragging = false;
  int FDragX = 0;
  int FDragY = 0;
  QString FProjectFile;
  bool FModified = false;

  // Controls, by the names the handlers use.
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet4, *TabSheet2, *TabSheet6, *TabSheet3, *TabSheet5;
  QAction *N6, *N7;
  // Generator page
  QComboBox* ComboBox1;
  QLineEdit *Edit7, *Edit8;
  QPushButton *BitBtn4, *BitBtn5, *BitBtn8, *BitBtn3;
  QComboBox* ComboBox5;
  QPlainTextEdit *Memo3, *Memo4;
  QFrame* Panel2;
  // Instruction-set page
  QComboBox* ComboBox3;
  QLineEdit *Edit11, *Edit12, *Edit14;
  QPushButton *BitBtn2, *BitBtn7, *BitBtn9, *BitBtn22;
  QPushButton *BitBtn17, *BitBtn14, *BitBtn21, *BitBtn19, *BitBtn18, *BitBtn23;
  QTreeWidget* ListView1;
  QPlainTextEdit *Memo1, *Memo5;
  QMenu* PopupMenu1;
  QAction *N1, *N2, *N3, *E1;
  // Test page
  QLineEdit* LabeledEdit1;
  // Usage page
  QPlainTextEdit* Memo2;

  static constexpr const char* kNoProjectText = "请新建或打开一工程文件，再进行操作!";

 public slots:
  // Frame
  void FormShow();
  void N6Click();
  void N7Click();
  void WMHelpRequest();
  // A device arrived or left: the refresh is queued, and events that come while one is
  // pending or running give one more refresh afterwards.
  void WMDeviceChange();
  void AppMessageDropFiles(const QStringList& files);
  void RefreshKeys();
  bool Memo3DragOver(QObject* source, int y);
  bool Memo4DragOver(QObject* source, int y);
  bool Panel2DragOver(QObject* source);
  // Custom keys
  void LoadCustomKeys();
  void ComboBox1Change();
  void ComboBox3Change();
  void DeleteCustomKey(const QString& name);
  void BitBtn5Click();
  void BitBtn7Click();
  void BitBtn2Click();
  void BitBtn8Click();
  // Projects
  void BitBtn17Click();
  void BitBtn14Click();
  bool BitBtn23Click();
  void BitBtn21Click();
  void BitBtn19Click();
  void N2Click();
  void N1Click();
  void ListView1Edited();
  void ListView1SelectItem();
  void PopupMenu1Popup();
  void BitBtn22Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building the pages.
  void BuildMenu();
  QWidget* BuildGeneratorPage();
  QWidget* BuildProjectPage();
  QWidget* BuildTestPage();
  QWidget* BuildUsagePage();
  QGroupBox* BuildKeyGroup(QWidget* page, QComboBox*& list, QLineEdit*& code1, QLineEdit*& code2,
                           QPushButton*& add, QPushButton*& remove, QPushButton*& backup,
                           const char* names[6]);
  void SetHelpKeywords();
  // Frame
  void RunDeviceRefresh();
  bool FormMouseDown(QWidget* sender, const QPoint& at);
  void FormMouseMove(const QPoint& at);
  void FormMouseUp(const QPoint& at);
  void DragSplitter(const QPoint& global);
  void ShowHtmlHelp(const QString& keyword);
  void ShowIoError(const QString& text);
  // Custom keys
  void KeyChosen(QComboBox* list, QLineEdit* code1, QLineEdit* code2, QPushButton* remove,
                 QPushButton* dependent, bool generator);
  bool IsGeneratorReady() const;
  // Projects
  bool SavePrompt();
  QString CreateProjectFiles();
  void LoadProject(const QString& path);
  bool SaveProject(const QString& path);
  std::vector<InstructionSetRecord> Records() const;
  QTreeWidgetItem* NewItem(const InstructionSetRecord& record);
  void SetAllChecked(bool state);
  void MarkModified();
  void SetSaved();
  bool RequireMasterKey();
  void ShowProjectHint(const QString& path, bool is_new);

  TDataModule1& data_;
  KeytoolServices services_;
  std::unique_ptr<MasterKeyControl> master_key_;
  std::unique_ptr<CompilerControl> compiler_;
  std::string key_path_;
  bool created_ = false;
  bool shown_ = false;
  bool device_notify_enabled_ = false;
  bool in_device_refresh_ = false;
  bool device_refresh_pending_ = false;
  int device_refresh_count_ = 0;
  bool splitter_dragging_ = false;
};

}  // namespace keytool
