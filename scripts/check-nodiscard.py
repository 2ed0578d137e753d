#!/usr/bin/env python3
"""A result that says whether an operation worked is never dropped: every
function declared in the tree's headers that returns one (bool, BOOL, or one
of the status types in STATUS_TYPES below) is [[nodiscard]], so the compiler
stops at a caller that ignores it; a deliberate discard is written
`(void)call;  // why`.

Not every such function can fail. Queries (is..., has..., empty(), an
operator) and the handlers the window layer calls, which answer whether they
took a message, are left out by the rules in QUERY_NAMES and FRAMEWORK_NAMES,
helpers that always return false after filling in a failure by
FAILURE_HELPERS, and single functions by QUERIES, each with its reason.

Run by scripts/check-tree.sh; prints each offence and exits 1 when there is
any. `--list` prints every function the check counts as fallible and
unmarked ("path: name" a line).
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Tests assert the results of what they call; fixtures and fakes are the
# tests' own; fuzz targets and build-time tools are not the program.
SKIPPED = re.compile(r"(^|/)(tests|testing|fuzz)/|^Guisrc/app/tools/|^testsupport/|^bench/")

# Types whose value says whether a step worked (an enum of outcomes, a
# record with the failure's words).
STATUS_TYPES = [
    "AudioStatus", "DeviceStatus", "EditStatus", "FtpStatus", "FtpResult", "FtpSendOutcome",
    "FtpSaveOutcome", "HttpFetchResult", "JobOutcome", "SheetResult", "WholeRead", "ZipResult",
]

# Queries by their name: they answer a question and change nothing. A
# prefix counts where a capital, a digit or "_" follows it (isOpen, Has_x);
# the exact names are queries alone (empty(), active()).
QUERY_PREFIXES = (
    "is|has|can|should|was|were|are|contains|matches|equals|exists|needs|wants|allows|"
    "supports|uses|holds|knows|shows|accepts|fits|lies|"
    "Is|Has|Can|Should|Was|Were|Are|Contains|Matches|Equals|Exists|Needs|Wants|Allows|"
    "Supports|Uses|Holds|Knows|Shows|Accepts|Fits|Lies")
QUERY_EXACT = (
    "empty|Empty|valid|Valid|active|running|ended|alive|visible|enabled|checked|within|"
    "any|all|none|isValid|IsValid")
QUERY_NAMES = re.compile(
    r"^(operator\b.*|(" + QUERY_PREFIXES + r")[A-Z_0-9].*|(" + QUERY_PREFIXES + r"|" +
    QUERY_EXACT + r"))$")

# The window layer's handlers and Qt's overrides: the framework calls them
# and reads the result (whether the message was taken, where the focus
# goes); the program never drops one.
FRAMEWORK_NAMES = re.compile(
    r"^(On[A-Z]\w*|PreTranslateMessage|PreCreateWindow|OnCmdMsg|OnNotify|OnChildNotify|"
    r"eventFilter|event|nativeEvent|notify|focusNextPrevChild|hitButton|viewportEvent|"
    r"filterAcceptsRow|lessThan|setData|setHeaderData|insertRows|removeRows|moveRows|"
    r"canFetchMore|dropMimeData|canDropMimeData|edit|operator\(\))$")

# Single functions that answer a question though their names do not say so.
QUERIES = {
    # "path: name": "why it is a query",
    "Guisrc/app/startup/appsettings.h: persistent": "whether there is a settings file to write",
    "Guisrc/app/jobs/backgroundjob.h: Ended": "whether the job has ended; changes nothing",
    "Guisrc/app/jobs/jobstatus.h: Ended": "whether the job has ended; changes nothing",
    "Guisrc/app/jobs/jobstatus.h: Succeeded": "whether the job ended well; changes nothing",
    "Guisrc/app/jobs/jobcontext.h: CancelRequested": "whether the owner asked to stop",
    "Guisrc/app/common/dib.h: DibIsWindowsHeader": "whether the bitmap's header is the Windows one; reads only",
    "Guisrc/app/common/folderhelpers.h: PathExists": "whether a file or folder is there; changes nothing",
    "Guisrc/app/common/replacequestion.h: Agreed": "whether the user agreed to lose that file; reads the answer",
    "Guisrc/app/common/textformat.h: Negative": "whether the number is below zero; a getter",
    "Guisrc/app/dialogs/dlgdib.h: RealizeDIBPalette": "whether the bitmap has a palette; changes nothing on a true-colour display",
    "Guisrc/app/dialogs/helptextinputdlg.h: HelpAuthoringEnabled": "whether the developer switch is set; reads the environment",
    "Guisrc/app/dialogs/helptextmodedlg.h: Change": "the state of the dialog's Change check box",
    "Guisrc/app/dialogs/helptextmodedlg.h: Show": "the state of the dialog's Show check box",
    "Guisrc/app/settings/languagesetting.h: LanguageModulesPresent": "whether a language's module files are there; changes nothing",
    "Guisrc/app/settings/profilehelpers.h: ProfileGetBool": "the key's value as a boolean; reads only",
    "Guisrc/app/shellutil/extappl.h: Crashed": "whether the last program crashed; a getter",
    "Guisrc/app/startup/defaultfolders.h: PathExists": "whether a file or folder is there; changes nothing",
    "Guisrc/app/startup/languagemodule.h: loaded": "whether the module is loaded; a getter",
    "Guisrc/audio/audioeditorrules.h: EditorCommandChangesAudio": "whether a command changes the audio; a rule of the editor",
    "Guisrc/audio/audioeditorrules.h: EditorCommandEnabled": "an enable rule: whether the command is enabled now; changes nothing",
    "Guisrc/audio/audioeditorrules.h: MarkerOffSector": "whether a position lies off a sector's start; arithmetic",
    "Guisrc/audio/audioeditorrules.h: PieceTooShort": "whether a piece is too short for a track; arithmetic",
    "Guisrc/audio/audioeditorsession.h: Busy": "whether a job runs; a getter",
    "Guisrc/audio/audiofileconversiondlg.h: RunEnded": "whether the run's job has returned; changes nothing",
    "Guisrc/audio/audiofileconversiondlg.h: RunHeld": "whether the run waits at its pause; changes nothing",
    "Guisrc/audio/audiofileconversiondlg.h: StatesPresent": "whether the state column is shown; a getter",
    "Guisrc/audio/audiofileconvlistctrl.h: Reflect": "the window layer's notification hook: whether the list took the notification",
    "Guisrc/audio/conversionfiles.h: AnswerIsRecursive": "whether an answer means the subfolders too; reads only",
    "Guisrc/audio/conversionjob.h: ConversionStatus": "why an ended job ended so; reads its status",
    "Guisrc/audio/conversionprogress.h: CancelRequested": "whether the user asked to stop",
    "Guisrc/audio/conversionrun.h: CancelRequested": "whether the user asked to stop",
    "Guisrc/audio/conversionrun.h: Ended": "whether the job has returned; changes nothing",
    "Guisrc/audio/conversionrun.h: Held": "whether the job waits at a pause; changes nothing",
    "Guisrc/audio/copytracksdlg.h: CDTextChosen": "a state of the dialog; changes nothing",
    "Guisrc/audio/copytracksdlg.h: Copying": "a state of the dialog; changes nothing",
    "Guisrc/audio/copytracksdlg.h: LookingUp": "a state of the dialog; changes nothing",
    "Guisrc/audio/copytracksdlg.h: LookupApplies": "a state of the dialog; changes nothing",
    "Guisrc/audio/copytracksdlg.h: MatchChoosable": "a state of the dialog; changes nothing",
    "Guisrc/audio/copytracksdlg.h: RefreshWanted": "a state of the dialog; changes nothing",
    "Guisrc/audio/freedblookupjob.h: Ended": "whether the run has ended; changes nothing",
    "Guisrc/audio/freedblookupjob.h: Running": "whether a run's outcome waits to be taken; a getter",
    "Guisrc/audio/mciwrapper.h: Recording": "whether a recording runs or is paused; a getter",
    "Guisrc/audio/waveplayermodel.h: ElapsedMode": "whether the time shown is the elapsed one; a getter",
    "Guisrc/audio/waveplayermodel.h: RecordingMode": "whether the player is set to record; a getter",
    "Guisrc/audio/windows/viewaudioeditor.h: Idle": "whether no operation runs; changes nothing",
    "Guisrc/audio/windows/waveformview.h: Holding": "whether the view holds its picture; a getter",
    "Guisrc/delivery/ftpclientdlg.h: Working": "whether a step runs or waits for the timer; changes nothing",
    "Guisrc/delivery/ftpcontrol.h: Connected": "whether the control holds a connection; changes nothing",
    "Guisrc/delivery/ftpcontrol.h: Stopping": "whether the user asked to stop",
    "Guisrc/delivery/ftpsession.h: Stopping": "whether the user asked to stop",
    "Guisrc/devices/devicetexts.h: CancelHarmsDisc": "whether stopping the row's job now would spoil its disc; reads the row",
    "Guisrc/devices/progresslistctrl.h: Reflect": "the window layer's notification hook: whether the list took the notification",
    "Guisrc/devicesettings/recsetrules.h: CDMethodListEnabled": "an enable rule of the CD page; arithmetic",
    "Guisrc/discops/copydiscrules.h: LastSessionUnfinished": "whether the disc's last session is open; reads the record",
    "Guisrc/discops/discinfoadvdlg.h: AppendRequested": "a state of the dialog; changes nothing",
    "Guisrc/discops/discinfoadvdlg.h: Copying": "a state of the dialog; changes nothing",
    "Guisrc/discops/discinfoadvdlg.h: EraseStarted": "a state of the dialog; changes nothing",
    "Guisrc/discops/discinfoadvdlg.h: RefreshRequested": "a state of the dialog; changes nothing",
    "Guisrc/discops/discinfoviewrows.h: LookupApplies": "whether a CDDB lookup applies to the disc; reads the record",
    "Guisrc/discops/multicopymodel.h: Finished": "whether every copy is done; a getter",
    "Guisrc/discops/multicopymodel.h: Stalled": "whether copies remain with none running; a getter",
    "Guisrc/jukebox/jukeboxtree.h: OffersLoadDisc": "a rule of the tree's menu by the item's kind",
    "Guisrc/jukebox/jukeboxtree.h: OffersMoveTo": "a rule of the tree's menu by the item's kind",
    "Guisrc/jukebox/jukeboxtreectrl.h: Dragging": "whether a drag is under way; a getter",
    "Guisrc/project/dialogs/appendrules.h: AppendNameRequired": "whether an appended track needs a name; a rule by its mode",
    "Guisrc/project/dialogs/newprjdlg.h: TrackMethodSelectable": "an enable rule of the wizard; reads its controls",
    "Guisrc/project/dialogs/newprojecttables.h: VolumeFileExists": "whether a volume file of that name is there; changes nothing",
    "Guisrc/project/dialogs/tracksheetrules.h: PauseEditable": "an enable rule of the track sheet",
    "Guisrc/project/dialogs/tracksheetrules.h: UdfNames": "a rule of the track sheet by the track's kind",
    "Guisrc/project/dialogs/tracksheetrules.h: VolumeIdentifierOnly": "a rule of the track sheet by the track's kind",
    "Guisrc/project/dialogs/volumesheetrules.h: LayerBreakChangeable": "an enable rule of the volume sheet by the volume's flags",
    "Guisrc/project/model/documentobserver.h: registered": "whether an observer is in the list; changes nothing",
    "Guisrc/project/model/documentui.h: CancelRequested": "whether the user asked to stop",
    "Guisrc/project/model/kelndoc.h: GetTrackInfo": "a copy of the document's cached current track; changes nothing",
    "Guisrc/project/model/kelndoc.h: GetTrackParams": "a copy of the document's cached current track's parameters; changes nothing",
    "Guisrc/project/model/kelndoc.h: GetVolumeInfo": "a copy of the document's cached volume; changes nothing",
    "Guisrc/project/model/kelndoc.h: VideoTSImportArmed": "whether a VIDEO_TS import waits; a getter",
    "Guisrc/project/model/projectrules.h: FreeSpaceAsTime": "whether the free space reads in time; a rule by the project's type",
    "Guisrc/project/model/treeextractor.h: ok": "whether the extraction had no failure; a getter",
    "Guisrc/project/views/datachildframe.h: ExplorerListShown": "whether the explorer list is shown; a getter",
    "Guisrc/project/views/datachildframe.h: FileListShown": "whether the file list is shown; a getter",
    "Guisrc/project/views/filelistrules.h: FileListCommandEnabled": "an enable rule: whether the command is enabled now; changes nothing",
    "Guisrc/project/views/kelnprojectlistbase.h: HeaderSorts": "whether a header click sorts this list; a property of the list",
    "Guisrc/project/views/kelnprojectlistbase.h: SortAscending": "the direction of the process's sort; a getter",
    "Guisrc/project/views/tracklistrules.h: TrackListCommandEnabled": "an enable rule: whether the command is enabled now; changes nothing",
    "Guisrc/project/views/tracklistsource.h: AudioLayout": "whether the rows are laid out for audio; a getter",
    "Guisrc/project/views/treerules.h: TakesDirectoryNodes": "a rule of the tree by the node's kind",
    "Guisrc/project/views/treerules.h: TreeCommandEnabled": "an enable rule: whether the command is enabled now; changes nothing",
    "Guisrc/project/views/viewdiscinfolist.h: Copying": "whether a copy of tracks runs; a getter",
    "Guisrc/project/views/viewdiscinfolist.h: LookingUp": "whether a CDDB lookup runs; changes nothing",
    "Guisrc/project/views/viewdiscinfolist.h: TitlesLookedUp": "whether the titles came from a CDDB entry; a getter",
    "Guisrc/project/views/viewdiscinfotree.h: TreeReady": "whether the tree is built; a getter",
    "Guisrc/project/views/viewimagetracklist.h: HeaderSorts": "whether a header click sorts this list; a property of the list",
    "Guisrc/project/views/viewimagetracklist.h: PauseEditable": "whether pauses can be edited; a getter",
    "Guisrc/project/views/viewimagetree.h: PauseEditable": "whether pauses can be edited; a getter",
    "Guisrc/shell/devicecommands/devicecommandhost.h: ConfirmRealWrite": "the setting Recording/ConfirmRealWrite; a getter",
    "Guisrc/shell/devicecommands/devicecommandhost.h: DevicesReady": "whether the start-up device scan has ended; a getter",
    "Guisrc/shell/frame/batchcommands.h: BatchUsesTapeUnit": "whether a batch names the tape unit; reads its text",
    "Guisrc/shell/frame/commandrules.h: AllIdle": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: Always": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: DiscToDdp": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: DiscToTape": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: FreeDiscDevice": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: JukeboxSelected": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: LogVisible": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: LoggingActive": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: Never": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: NoProject": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: NoProjectAllIdle": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: NoProjectFreeRecorder": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: NotNT4": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: Project": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: ProjectBarVisible": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: ProjectToDdp": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: ProjectToTape": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: ReadyFreeDiscDevice": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: ReadyFreeDiscDeviceNotNT4": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: ReadyFreeRecorder": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: ReadyLockedDiscDevice": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: RefusedForTheEditor": "whether the audio editor alone keeps a command off; an enable rule",
    "Guisrc/shell/frame/commandrules.h: RuleReadsEngine": "whether a rule reads the engine; a property of the rule",
    "Guisrc/shell/frame/commandrules.h: TapeSelected": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: TapeSettings": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/commandrules.h: WriteProject": "an enable rule of the main frame: reads the frame's state",
    "Guisrc/shell/frame/kelnguiapp.h: PathExists": "whether a file or folder is there; changes nothing",
    "Guisrc/shell/frame/kelnguiapp.h: StartupComplete": "whether start-up has ended; a getter",
    "Guisrc/shell/frame/mainframe.h: ClassifyCommand": "the engine kind and progress window of a command line; reads the engine",
    "Guisrc/shell/frame/mainframe.h: DeviceTimerRunning": "whether the device timer runs; a getter",
    "Guisrc/shell/frame/mainframe.h: DevicesInitialised": "whether the device scan has ended; a getter",
    "Guisrc/shell/frame/mainframe.h: JukeboxPresent": "whether the scan found a jukebox; a getter",
    "Guisrc/shell/frame/mainframe.h: RestoredBarState": "whether a saved bar layout was restored; a getter",
    "Guisrc/shell/frame/terminationsignals.h: Installed": "whether the handlers are in place; a getter",
    "Guisrc/shell/mastering/convertcdtoddpdirdlg.h: TargetAcceptsOK": "an enable rule of OK; reads the dialog",
    "Guisrc/shell/mastering/convertdiscdlg.h: Converted": "whether the last OK converted the disc; a getter",
    "Guisrc/shell/mastering/convertdiscdlg.h: SourceUsable": "whether the source's disc can be converted; a getter",
    "Guisrc/shell/mastering/convertdiscdlg.h: Started": "whether the dialog's slow start has run; a getter",
    "Guisrc/shell/mastering/convertdiscdlg.h: TargetAcceptsOK": "an enable rule of OK; reads the dialog",
    "Guisrc/shell/mastering/convertdiscdlg.h: TargetSettingsChanged": "whether the target's settings were opened; a getter",
    "platform/kelnaw32/include/kelnaw32/atomicfile.h: isOpen": "whether a file is open",
    "platform/kelntk32/src/core/enginelog.h: active": "whether logging is on",
    "drvsetup/include/drvsetup/registrystore.h: keyExists": "whether the key is there; changes nothing",
    "drvsetup/include/drvsetup/sharedreferences.h: driverReferenced": "whether the filter driver's count is there; changes nothing",
    "kelnapi/include/kelnapi/recorder.h: mf_SessionStarted": "whether the engine is started; changes nothing",
    "kelnapi/include/kelnapi/tape.h: mf_SessionStarted": "whether the engine is started; changes nothing",
    "platform/kelnaw32/include/kelnaw32/leftovernote.h: held": "whether the note is held; changes nothing",
    "platform/kelnaw32/include/kelnaw32/utf8.h: utf8Valid": "whether a text is valid UTF-8; changes nothing",
    "platform/controls/audio/include/controls/audio/audioeditorengine.h: Modified": "whether the audio differs from the file; changes nothing",
    "platform/controls/audio/include/controls/audio/encoderchecks.h: Mp3CombinationSupported": "whether the encoder keeps that rate; changes nothing",
    "platform/controls/audio/include/controls/audio/encoderchecks.h: OggCombinationSupported": "whether the encoder has that mode; changes nothing",
    "platform/controls/audio/include/controls/audio/soundmixer.h: Selected": "a line's check box; changes nothing",
    "platform/controls/audio/src/samplebuffer.h: Borrowed": "whether the samples are still the source's; changes nothing",
    "platform/controls/audio/src/samplebuffer.h: FileBacked": "whether a file holds the samples; changes nothing",
    "platform/controls/audio/src/sampleconverter.h: Takes": "whether input of that shape fits; changes nothing",
    "platform/controls/audio/src/sampleconverter.h: Resamples": "whether the rates differ; changes nothing",
    "platform/controls/ftp/include/controls/ftp/ftpconnection.h: Triggered": "whether a stop was asked; changes nothing",
    "platform/controls/ftp/include/controls/ftp/ftpconnection.h: Connected": "whether a connection is open; changes nothing",
    "platform/controls/shell/include/controls/shell/shellfoldertree.h: UnderARoot": "whether a path lies under a root; changes nothing",
    "platform/ui/include/kelnui/ctrlview.h: ControlMakesContextMenu": "whether the control makes its own context menu; changes nothing",
    "platform/ui/include/kelnui/view.h: ControlMakesContextMenu": "whether the control makes its own context menu; changes nothing",
    "platform/ui/include/kelnui/view.h: HadInitialUpdate": "whether the first update ran; changes nothing",
    "platform/ui/include/kelnui/dataexchange.h: Failed": "whether the exchange has failed; changes nothing",
    "platform/ui/include/kelnui/dialog.h: Quiet": "whether the program changes a control; changes nothing",
    "platform/ui/include/kelnui/dialog.h: OwnsDialogKeys": "whether the dialog takes Escape and Enter; changes nothing",
    "platform/ui/include/kelnui/propertysheet.h: OwnsDialogKeys": "whether the sheet takes Escape and Enter; changes nothing",
    "platform/ui/include/kelnui/listctrl.h: GetCheck": "a row's check box; changes nothing",
    "platform/ui/include/kelnui/treectrl.h: GetCheck": "an item's check box; changes nothing",
    "platform/ui/include/kelnui/treectrl.h: ItemHasChildren": "whether an item has children; changes nothing",
    "platform/ui/include/kelnui/mainwnd.h: GetHelpMode": "whether context help mode is on; changes nothing",
    "platform/ui/include/kelnui/barstate.h: SavedBarStateFits": "whether a saved layout fits the frame; changes nothing",
    "platform/ui/src/controlwidget.h: quiet": "whether the program changes the control; changes nothing",
    "platform/ui/src/itemcontrol.h: textIsCut": "whether a cell's text fits; changes nothing",
    "platform/ui/src/listctrlmodel.h: ownerData": "whether a row source gives the rows; changes nothing",
    "platform/ui/src/listctrlmodel.h: checkBoxes": "whether rows have check boxes; changes nothing",
    "platform/ui/src/listctrlwidget.h: ownerData": "whether the list's style is owner data; changes nothing",
    "platform/ui/src/treectrlmodel.h: owns": "whether a node is the tree's; changes nothing",
    "platform/ui/src/treectrlmodel.h: checkBoxes": "whether items have check boxes; changes nothing",
}

# Helpers that fill in a failure and return false, so that a caller can
# `return refuse(...)`: their result is always the same and says nothing.
FAILURE_HELPERS = re.compile(r"^(refuse|refuseOpen|fail|spoil|libraryRefused|Refused)$")

# Statuses by their name: these return the last status kept, not the
# outcome of a step.
STATUS_QUERIES = re.compile(r"^(Last\w*|Status|status|error|Error|kind|State|state)$")

QUERIES_SEEN = set()

DECL = re.compile(
    r"(?m)^[ \t]*(?P<nodiscard>\[\[nodiscard\]\]\s*)?"
    r"(?P<spec>(?:(?:static|virtual|inline|constexpr|explicit|friend)\s+)*)"
    r"(?:const\s+)?"
    r"(?P<type>bool|BOOL|(?:[\w]+::)*(?:" + "|".join(STATUS_TYPES) + r"))\s+"
    r"(?P<name>(?:[A-Za-z_]\w*::)*(?:operator\s*[^\s(]+|[A-Za-z_]\w*))\s*\(")


def strip(text):
    """The text with comments, the insides of string and character literals
    and preprocessor lines blanked, each character kept in its place."""
    out = list(text)
    i = 0
    n = len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    lines = "".join(out).split("\n")
    continued = False
    for k, line in enumerate(lines):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.rstrip().endswith("\\")
        if directive:
            lines[k] = " " * len(line)
    return "\n".join(lines)


def headers():
    try:
        names = subprocess.run(["git", "ls-files", "--", "*.h", "*.hpp"], cwd=ROOT,
                               capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        names = []
        for folder, dirs, files in os.walk(ROOT):
            dirs[:] = [d for d in dirs if not d.startswith(("build", "."))]
            names += [os.path.relpath(os.path.join(folder, f), ROOT)
                      for f in files if f.endswith((".h", ".hpp"))]
    return sorted(n for n in names if not SKIPPED.search(n))


def unmarked(path):
    """The functions of the header `path` that return a result and lack
    [[nodiscard]], as "path: name", each once, in file order, with the
    queries left out."""
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        return unmarked_in(path, f.read())


def unmarked_in(path, source):
    """unmarked() of the text `source`, read as the header `path`."""
    text = strip(source)
    found = []
    for m in DECL.finditer(text):
        if m.group("nodiscard"):
            continue
        name = re.sub(r"\s+", "", m.group("name")).split("::")[-1]
        key = f"{path}: {name}"
        if key in QUERIES:
            QUERIES_SEEN.add(key)
            continue
        if QUERY_NAMES.match(name) or FRAMEWORK_NAMES.match(name) or FAILURE_HELPERS.match(name):
            continue
        if m.group("type") not in ("bool", "BOOL") and STATUS_QUERIES.match(name):
            continue
        # A name marked in one declaration of this header (an overload, the
        # in-class one) and not in another still counts: each is a caller's.
        if key not in found:
            found.append(key)
    return found


def main():
    found = []
    for path in headers():
        found += unmarked(path)
    if "--list" in sys.argv:
        print("\n".join(found))
        return 0
    failed = False
    for entry in found:
        path, name = entry.split(": ", 1)
        print(f"{path}: {name} returns whether it worked and is not [[nodiscard]]: mark it, "
              f"or list it in scripts/check-nodiscard.py with the reason it is a query",
              file=sys.stderr)
        failed = True
    for key in QUERIES:
        if key not in QUERIES_SEEN:
            print(f"scripts/check-nodiscard.py: QUERIES names {key}, which is marked or gone: "
                  f"take it out", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
