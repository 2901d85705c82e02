<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>zpchj-host</name>
    <message>
        <source>usage: zpchj-host cheque (--payee TEXT --amount TEXT | CHEQUE.json) [--pdf-dir DIR]
                         [--result-json FILE] [actions]
</source>
        <translation>用法：zpchj-host cheque (--payee 文字 --amount 文字 | CHEQUE.json) [--pdf-dir 文件夹]
                         [--result-json 文件] [动作]
</translation>
    </message>
    <message>
        <source>usage: zpchj-host saleslist SALESLIST.json [--pdf-dir DIR] [--result-json FILE] [actions]
</source>
        <translation>用法：zpchj-host saleslist SALESLIST.json [--pdf-dir 文件夹] [--result-json 文件] [动作]
</translation>
    </message>
    <message>
        <source>the document file: JSON as in examples/, a regular file of at most 16 MiB
actions, run in order once the dialog is shown:
  --type NAME=TEXT   --key NAME=KEYCODE   --click NAME   --dblclick NAME
  --printer TEXT     --answer ok|cancel   --dump FILE    --screenshot FILE.png   --close
  --box-screenshot FILE.png
  --save-as FILE|cancel
a window an action opens (--click Cmyl, the preview) takes the actions after it until it closes
</source>
        <translation>单据文件：JSON，格式同 examples/ 中的示例，为普通文件，最大 16 MiB
动作，对话框显示后依次执行：
  --type 名称=文字   --key 名称=键码   --click 名称   --dblclick 名称
  --printer 文字     --answer ok|cancel   --dump 文件    --screenshot 文件.png   --close
  --box-screenshot 文件.png
  --save-as 文件|cancel
动作打开的窗口（--click Cmyl，预览窗口）接收其后的动作，直到它关闭
</translation>
    </message>
    <message>
        <source>zpchj-host: the result was not written: %1</source>
        <translation>zpchj-host：结果没有写入：%1</translation>
    </message>
    <message>
        <source>zpchj-host: the result line above stands; do not print the cheque again
</source>
        <translation>zpchj-host：以上结果行有效；不要再打印这张支票
</translation>
    </message>
    <message>
        <source>zpchj-host: the result line above stands; do not print the sales list again
</source>
        <translation>zpchj-host：以上结果行有效；不要再打印这份清单
</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>未知选项“%1”</translation>
    </message>
    <message>
        <source>more than one document file: &quot;%1&quot; and &quot;%2&quot;</source>
        <translation>单据文件多于一个：“%1”和“%2”</translation>
    </message>
    <message>
        <source>the sales list needs a document file</source>
        <translation>销售清单需要一个单据文件</translation>
    </message>
    <message>
        <source>give the cheque either as a file or with --payee and --amount, not both</source>
        <translation>支票要么用文件给出，要么用 --payee 和 --amount 给出，不能两者都用</translation>
    </message>
    <message>
        <source>zpchj-host: cannot show the dialog: %1
  (with actions such as --dump or --close the dialog runs offscreen)
</source>
        <translation>zpchj-host：无法显示对话框：%1
  （带 --dump 或 --close 等动作时，对话框在屏幕外运行）
</translation>
    </message>
    <message>
        <source>zpchj-host: closing the dialog after the last action (no screen to leave it on)
</source>
        <translation>zpchj-host：最后一个动作之后关闭对话框（没有可留下它的屏幕）
</translation>
    </message>
    <message>
        <source>zpchj-host: %1 is set: give the actions there or on the command line, not both
</source>
        <translation>zpchj-host：已设置 %1：动作请写在那里或写在命令行上，不要两处都写
</translation>
    </message>
    <message>
        <source>zpchj-host: cannot open the dialog: error %1: %2</source>
        <translation>zpchj-host：无法打开对话框：错误 %1：%2</translation>
    </message>
    <message>
        <source>zpchj-host: the dialog closed before it was shown; no action ran
</source>
        <translation>zpchj-host：对话框在显示之前就关闭了；没有执行任何动作
</translation>
    </message>
    <message>
        <source>zpchj-host: the cheque was not printed</source>
        <translation>zpchj-host：支票没有打印</translation>
    </message>
    <message>
        <source>zpchj-host: the sales list was not printed</source>
        <translation>zpchj-host：销售清单没有打印</translation>
    </message>
    <message>
        <source>fill the document store from the two files, show what the library computes and the commands that print them</source>
        <translation>用这两个文件填充单据存储区，显示组件计算的结果以及打印它们的命令</translation>
    </message>
    <message>
        <source>open the cheque dialog; actions run in order once it is shown</source>
        <translation>打开支票对话框；对话框显示后依次执行动作</translation>
    </message>
    <message>
        <source>open the sales-list dialog; actions run in order once it is shown</source>
        <translation>打开销售清单对话框；对话框显示后依次执行动作</translation>
    </message>
    <message>
        <source>list the printers in the order the dialogs show them after &quot;无&quot;</source>
        <translation>按对话框中“无”之后的顺序列出打印机</translation>
    </message>
    <message>
        <source>print the document&apos;s calibration sheet on plain paper (default printer &quot;另存为 PDF&quot;)</source>
        <translation>在普通纸上打印该单据的校准页（默认打印机“另存为 PDF”）</translation>
    </message>
    <message>
        <source>write what the dialog&apos;s 预览 shows, one PNG per page at 150 dpi, with the stored printer, shifts and options;
      replaces only regular files of the page names, never through a symbolic link</source>
        <translation>写出对话框“预览”所显示的内容，每页一个 PNG 文件，150 dpi，使用已保存的打印机、调整量和选项；
      只替换与页面同名的普通文件，从不经由符号链接写入</translation>
    </message>
    <message>
        <source>focus the text box, replace its text key by key, then Tab on</source>
        <translation>让文本框获得焦点，逐键替换其文字，然后按 Tab 离开</translation>
    </message>
    <message>
        <source>press a key in the control (13 Enter, 27 Esc, 38 Up, 40 Down)</source>
        <translation>在控件中按一个键（13 回车，27 Esc，38 上，40 下）</translation>
    </message>
    <message>
        <source>click the control (Cm2 打印; 打印设置: Cm5 on the cheque, Cm1 on the sales list)</source>
        <translation>单击控件（Cm2 打印；打印设置：支票为 Cm5，销售清单为 Cm1）</translation>
    </message>
    <message>
        <source>double-click the control</source>
        <translation>双击控件</translation>
    </message>
    <message>
        <source>choose that entry of the printer list Cb1 (open 打印设置 first)</source>
        <translation>在打印机列表 Cb1 中选择该项（先打开打印设置）</translation>
    </message>
    <message>
        <source>the answer for the next message box</source>
        <translation>下一个消息框的回答</translation>
    </message>
    <message>
        <source>where the next PDF is saved when 打印 asks (另存为 PDF without --pdf-dir)</source>
        <translation>打印询问保存位置时，下一个 PDF 保存到哪个文件（选“另存为 PDF”且没有 --pdf-dir 时）</translation>
    </message>
    <message>
        <source>write every control&apos;s state as JSON, keyed by name</source>
        <translation>把每个控件的状态按名称写成 JSON</translation>
    </message>
    <message>
        <source>show the next message box, save a picture of it and answer 确定</source>
        <translation>显示下一个消息框，保存其截图，然后回答“确定”</translation>
    </message>
    <message>
        <source>save a picture of the dialog</source>
        <translation>保存对话框的截图</translation>
    </message>
    <message>
        <source>press 退出</source>
        <translation>按“退出”</translation>
    </message>
    <message>
        <source>ended as asked: printed, or the dialog closed on purpose; the list or sheet shown</source>
        <translation>按要求结束：已打印，或对话框被有意关闭；已显示列表或校准页</translation>
    </message>
    <message>
        <source>failure, with a message: a document, the component, an action, the settings, or a
     print that did not wholly reach its printer or file</source>
        <translation>失败，并附有说明：单据、组件、动作、设置出错，或者
     打印没有完整到达打印机或文件</translation>
    </message>
    <message>
        <source>wrong usage</source>
        <translation>用法错误</translation>
    </message>
    <message>
        <source>held: CUPS has the job but it had not come out when the wait ended (a held job, a
     paused, stopped or unreachable printer); look before printing again</source>
        <translation>挂起：CUPS 已收到作业，但等待结束时还没有打印出来（作业被挂起，
     打印机暂停、停止或无法连接）；再次打印之前请先查看</translation>
    </message>
    <message>
        <source>unknown: the document was sent but CUPS never told what became of it; look at the
     printer and its queue before printing again</source>
        <translation>未知：单据已发送，但 CUPS 始终没有告知它的结果；再次打印之前
     请查看打印机及其队列</translation>
    </message>
    <message>
        <source>cheque, saleslist: the print reached its printer (printed, held or unknown, as the
     result line says) but the --result-json file could not be written or the dialog&apos;s
     settings could not be saved afterwards: do not print it again</source>
        <translation>cheque、saleslist：打印已到达打印机（已打印、挂起或未知，以结果行
     为准），但之后 --result-json 文件无法写入，或对话框的设置
     无法保存：不要再打印一次</translation>
    </message>
    <message>
        <source>usage: zpchj-host COMMAND [ARGUMENTS]

commands:
</source>
        <translation>用法：zpchj-host 命令 [参数]

命令：
</translation>
    </message>
    <message>
        <source>the commands, actions, documents and exit statuses</source>
        <translation>命令、动作、单据和退出状态</translation>
    </message>
    <message>
        <source>the version of zpchj-host and of the component it is built with</source>
        <translation>zpchj-host 和它所带组件的版本</translation>
    </message>
    <message>
        <source>zpchj-host --help shows the actions, the documents and the exit statuses</source>
        <translation>zpchj-host --help 显示动作、单据和退出状态</translation>
    </message>
    <message>
        <source>--pdf-dir DIR stores DIR as the folder of the printer &quot;另存为 PDF&quot; in the settings file
</source>
        <translation>--pdf-dir 文件夹 把该文件夹作为打印机“另存为 PDF”的文件夹存入设置文件
</translation>
    </message>
    <message>
        <source>after the dialog closes, cheque and saleslist write one result line on stdout: the outcome,
the printer, the file or job, the pages, the reason; --result-json FILE writes the same to FILE
as one JSON object with the keys outcome (&quot;printed&quot;, &quot;not printed&quot;, &quot;failed&quot;, &quot;held&quot;,
&quot;unknown&quot;), printer, file, job, pages and reason, null where there is nothing. FILE is checked
before the dialog opens (wrong usage if it cannot be written): it must be absent in a writable
folder, or a regular file (or a link to one), not standard output; it is replaced in one step,
never half written
</source>
        <translation>对话框关闭后，cheque 和 saleslist 在标准输出写一行结果：结果、打印机、
文件或作业、页数、原因；--result-json 文件 把同样的内容写入该文件，
为一个 JSON 对象，键为 outcome（&quot;printed&quot;、&quot;not printed&quot;、&quot;failed&quot;、&quot;held&quot;、
&quot;unknown&quot;）、printer、file、job、pages 和 reason，没有内容时为 null。该文件在
对话框打开之前检查（无法写入即为用法错误）：它必须不存在且位于可写的文件夹中，
或者是普通文件（或指向普通文件的链接），不能是标准输出；它一步替换，
从不写一半
</translation>
    </message>
    <message>
        <source>a CUPS job is followed until CUPS reports it completed, held, stopped, aborted or cancelled,
for at most the seconds of key Wait of section [cups] of the settings file (0 to 600, 30
when absent or not a whole number in that range)
</source>
        <translation>CUPS 作业会一直跟踪，直到 CUPS 报告它已完成、挂起、停止、中止或取消，
最多跟踪设置文件 [cups] 节中 Wait 键给出的秒数（0 到 600；缺少该键或
不是该范围内的整数时为 30）
</translation>
    </message>
    <message>
        <source>actions of cheque and saleslist, run in order once the dialog is shown:
</source>
        <translation>cheque 和 saleslist 的动作，对话框显示后依次执行：
</translation>
    </message>
    <message>
        <source>documents (CHEQUE.json, SALESLIST.json) are JSON files as in examples/ (installed:
/usr/share/doc/zpchj-tools/examples/): regular files of at most %1 MiB, texts in UTF-8 with
control characters escaped
</source>
        <translation>单据（CHEQUE.json、SALESLIST.json）是格式同 examples/ 中示例的 JSON 文件（安装后在
/usr/share/doc/zpchj-tools/examples/）：普通文件，最大 %1 MiB，文字为 UTF-8，
控制字符须转义
</translation>
    </message>
    <message>
        <source>exit status:
</source>
        <translation>退出状态：
</translation>
    </message>
    <message>
        <source>more in the manual page: man zpchj-host</source>
        <translation>详见手册页：man zpchj-host</translation>
    </message>
    <message>
        <source>zpchj-host: unknown command &quot;%1&quot;</source>
        <translation>zpchj-host：未知命令“%1”</translation>
    </message>
    <message>
        <source>%1 takes NAME=VALUE, not &quot;%2&quot;</source>
        <translation>%1 的格式是 名称=值，而不是“%2”</translation>
    </message>
    <message>
        <source>--key needs a key code from 1 to 255 (13 Enter, 38 Up, 40 Down), not &quot;%1&quot;</source>
        <translation>--key 需要 1 到 255 之间的键码（13 回车，38 上，40 下），而不是“%1”</translation>
    </message>
    <message>
        <source>--answer takes ok or cancel, not &quot;%1&quot;</source>
        <translation>--answer 只接受 ok 或 cancel，而不是“%1”</translation>
    </message>
    <message>
        <source>unknown action &quot;%1&quot;</source>
        <translation>未知动作“%1”</translation>
    </message>
    <message>
        <source>the dialog has no control &quot;%1&quot;</source>
        <translation>对话框中没有控件“%1”</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not shown</source>
        <translation>“%1”没有显示</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot take the focus</source>
        <translation>“%1”不能获得焦点</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text box</source>
        <translation>“%1”不是文本框</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a drop-down list</source>
        <translation>“%1”不是下拉列表</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no entry &quot;%2&quot; (entries: %3)</source>
        <translation>“%1”中没有“%2”这一项（各项：%3）</translation>
    </message>
    <message>
        <source>could not choose &quot;%1&quot; in &quot;%2&quot;</source>
        <translation>无法在“%2”中选择“%1”</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>the dialog has already closed</source>
        <translation>对话框已经关闭</translation>
    </message>
    <message>
        <source>cannot write the screenshot &quot;%1&quot;</source>
        <translation>无法写入截图“%1”</translation>
    </message>
    <message>
        <source>zpchj-host: no printer &quot;%1&quot; (zpchj-host printers lists them)</source>
        <translation>zpchj-host：没有打印机“%1”（zpchj-host printers 会列出打印机）</translation>
    </message>
    <message>
        <source>zpchj-host: the calibration sheet was not printed: error %1: %2</source>
        <translation>zpchj-host：校准页没有打印：错误 %1：%2</translation>
    </message>
    <message>
        <source>zpchj-host: the calibration sheet waits in the queue of &quot;%1&quot;; it prints once the queue goes on</source>
        <translation>zpchj-host：校准页在“%1”的队列中等待；队列继续后就会打印</translation>
    </message>
    <message>
        <source>zpchj-host: the PDF folder &quot;%1&quot; cannot be used: it %2</source>
        <translation>zpchj-host：PDF 文件夹“%1”不能使用：它 %2</translation>
    </message>
    <message>
        <source>zpchj-host: cannot create the PDF folder &quot;%1&quot;</source>
        <translation>zpchj-host：无法创建 PDF 文件夹“%1”</translation>
    </message>
    <message>
        <source>zpchj-host: cannot store the PDF folder in the settings: %1</source>
        <translation>zpchj-host：无法把 PDF 文件夹存入设置：%1</translation>
    </message>
    <message>
        <source>cannot read the file: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>not a document file but %1; give a regular file</source>
        <translation>不是单据文件，而是%1；请给出普通文件</translation>
    </message>
    <message>
        <source>the file is larger than a document may be (%1 bytes, at most %2 MiB)</source>
        <translation>文件大于单据允许的大小（%1 字节，最大 %2 MiB）</translation>
    </message>
    <message>
        <source>the file is larger than a document may be (at most %1 MiB)</source>
        <translation>文件大于单据允许的大小（最大 %1 MiB）</translation>
    </message>
    <message>
        <source>the escape %1 is half a character: a high surrogate must be followed at once by its low half, such as \udc00</source>
        <translation>转义 %1 只是半个字符：高位代理之后必须紧跟它的低位，例如 \udc00</translation>
    </message>
    <message>
        <source>the escape %1 is half a character: a low surrogate that follows no high one</source>
        <translation>转义 %1 只是半个字符：它是前面没有高位代理的低位代理</translation>
    </message>
    <message>
        <source>a text holds the control character U+%1 unescaped; write it as \u%1</source>
        <translation>文字中含有未转义的控制字符 U+%1；请写成 \u%1</translation>
    </message>
    <message>
        <source>not valid JSON (line %1: %2)</source>
        <translation>不是有效的 JSON（第 %1 行：%2）</translation>
    </message>
    <message>
        <source>the document must be a JSON object</source>
        <translation>单据必须是一个 JSON 对象</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>缺少 %1</translation>
    </message>
    <message>
        <source>%1 must be a text in quotes</source>
        <translation>%1 必须是带引号的文字</translation>
    </message>
    <message>
        <source>%1 must be a list</source>
        <translation>%1 必须是列表</translation>
    </message>
    <message>
        <source>&quot;header&quot; must hold six texts (buyer, seller, invoice code, invoice number, issue date, drawer), not %1</source>
        <translation>&quot;header&quot; 必须包含六项文字（购买方、销售方、发票代码、发票号码、开票日期、开票人），而不是 %1 项</translation>
    </message>
    <message>
        <source>header field %1</source>
        <translation>表头字段 %1</translation>
    </message>
    <message>
        <source>%1 goods lines are more than a sales list holds (%2)</source>
        <translation>%1 行货物多于一份销售清单所能容纳的行数（%2）</translation>
    </message>
    <message>
        <source>goods line %1</source>
        <translation>第 %1 行货物</translation>
    </message>
    <message>
        <source>%1 must hold eight texts (name, specification, unit, quantity, unit price, amount, tax rate, tax), not %2</source>
        <translation>%1 必须包含八项文字（名称、规格、单位、数量、单价、金额、税率、税额），而不是 %2 项</translation>
    </message>
    <message>
        <source>%1, column %2</source>
        <translation>%1，第 %2 列</translation>
    </message>
    <message>
        <source>&quot;row_count&quot; must be a whole number of 32 bits</source>
        <translation>&quot;row_count&quot; 必须是 32 位整数</translation>
    </message>
    <message>
        <source>usage: zpchj-host calibrate cheque|saleslist [--printer NAME] [--pdf-dir DIR]
</source>
        <translation>用法：zpchj-host calibrate cheque|saleslist [--printer 名称] [--pdf-dir 文件夹]
</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>未知参数“%1”</translation>
    </message>
    <message>
        <source>which document: cheque or saleslist</source>
        <translation>哪种单据：cheque 或 saleslist</translation>
    </message>
    <message>
        <source>unknown document &quot;%1&quot;: cheque or saleslist</source>
        <translation>未知单据“%1”：应为 cheque 或 saleslist</translation>
    </message>
    <message>
        <source>usage: zpchj-host printers
</source>
        <translation>用法：zpchj-host printers
</translation>
    </message>
    <message>
        <source>usage: zpchj-host preview cheque|saleslist DOCUMENT.json [--pages A-B] --png DIR
</source>
        <translation>用法：zpchj-host preview cheque|saleslist DOCUMENT.json [--pages A-B] --png 文件夹
</translation>
    </message>
    <message>
        <source>--pages takes A-B, such as 2-3, not &quot;%1&quot;</source>
        <translation>--pages 的格式是 A-B，如 2-3，而不是“%1”</translation>
    </message>
    <message>
        <source>the preview needs a document file</source>
        <translation>预览需要一个单据文件</translation>
    </message>
    <message>
        <source>--png DIR is needed: the folder the pages go to</source>
        <translation>需要 --png 文件夹：页面写入的文件夹</translation>
    </message>
    <message>
        <source>cannot be looked at: </source>
        <translation>无法查看：</translation>
    </message>
    <message>
        <source>is a symbolic link</source>
        <translation>是符号链接</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>no printer is stored for the %1 dialog: choose one under 打印设置 in the dialog (it is remembered when the dialog closes)</source>
        <translation>没有为%1对话框保存打印机：请在对话框的打印设置中选择一台（对话框关闭时会记住）</translation>
    </message>
    <message>
        <source>the printer &quot;%1&quot; stored for the %2 dialog cannot be reached: %3</source>
        <translation>为%2对话框保存的打印机“%1”无法连接：%3</translation>
    </message>
    <message>
        <source>the printer &quot;%1&quot; stored for the %2 dialog is no longer in the printer list: choose another under 打印设置 in the dialog</source>
        <translation>为%2对话框保存的打印机“%1”已不在打印机列表中：请在对话框的打印设置中另选一台</translation>
    </message>
    <message>
        <source>zpchj-host: cannot make the folder &quot;%1&quot;</source>
        <translation>zpchj-host：无法创建文件夹“%1”</translation>
    </message>
    <message>
        <source>cheque</source>
        <translation>支票</translation>
    </message>
    <message>
        <source>zpchj-host: no preview: %1</source>
        <translation>zpchj-host：没有预览：%1</translation>
    </message>
    <message>
        <source>sales-list</source>
        <translation>销售清单</translation>
    </message>
    <message>
        <source>zpchj-host: no preview: error %1: %2</source>
        <translation>zpchj-host：没有预览：错误 %1：%2</translation>
    </message>
    <message>
        <source>no printer</source>
        <translation>没有打印机</translation>
    </message>
    <message>
        <source>zpchj-host: &quot;%1&quot; %2; the preview replaces only regular files of its page names, and wrote nothing</source>
        <translation>zpchj-host：“%1”%2；预览只替换与页面同名的普通文件，什么也没有写</translation>
    </message>
    <message>
        <source>the page could not be drawn as PNG</source>
        <translation>页面无法画成 PNG</translation>
    </message>
    <message>
        <source>zpchj-host: cannot write &quot;%1&quot;: %2</source>
        <translation>zpchj-host：无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>zpchj-host: replaced the earlier &quot;%1&quot;</source>
        <translation>zpchj-host：替换了原有的“%1”</translation>
    </message>
    <message>
        <source>usage: zpchj-service [--port N] [--request-timeout SECONDS] [--script-file FILE]
  --port N                  listen on port N of 127.0.0.1 and ::1 (default: [service] Port of the
                            settings file, else %1; 0: a free port, printed on stdout)
  --request-timeout SECONDS the time a client has to send its whole request (1 to 300, default 10)
  --script-file FILE        for tests only: run zpchj-host&apos;s dialog actions from FILE on every
                            dialog, under [cheque] and [saleslist], one argument a line
  --help, --version
allowed web page origins: key Origins of section [service] of the settings file; the token for
other programs: $XDG_RUNTIME_DIR/zpchj-service.token. More in man zpchj-service
</source>
        <translation>用法：zpchj-service [--port 端口] [--request-timeout 秒数] [--script-file 文件]
  --port 端口                在 127.0.0.1 和 ::1 的该端口上监听（默认：设置文件 [service] 节的 Port，
                            否则 %1；0：任一空闲端口，显示在标准输出上）
  --request-timeout 秒数     客户端发送完整个请求的时限（1 到 300，默认 10）
  --script-file 文件         仅供测试：对每个对话框执行文件中 zpchj-host 的对话框动作，
                            分 [cheque] 和 [saleslist] 两节，每行一个参数
  --help, --version
允许的网页来源：设置文件 [service] 节的 Origins 键；供其他程序使用的令牌：
$XDG_RUNTIME_DIR/zpchj-service.token。详见 man zpchj-service
</translation>
    </message>
    <message>
        <source>--port takes a number from 0 to 65535, not &quot;%1&quot;</source>
        <translation>--port 须为 0 到 65535 的数字，而不是“%1”</translation>
    </message>
    <message>
        <source>--request-timeout takes 1 to 300 seconds, not &quot;%1&quot;</source>
        <translation>--request-timeout 须为 1 到 300 秒，而不是“%1”</translation>
    </message>
    <message>
        <source>zpchj-service: [service] Port of the settings file is not a port: &quot;%1&quot;</source>
        <translation>zpchj-service：设置文件 [service] 节的 Port 不是端口号：“%1”</translation>
    </message>
    <message>
        <source>zpchj-service: cannot open the dialogs: %1</source>
        <translation>zpchj-service：无法打开对话框：%1</translation>
    </message>
    <message>
        <source>zpchj-service: [service] Origins: &quot;%1&quot; is not an origin such as https://erp.example.com; left out</source>
        <translation>zpchj-service：[service] Origins：“%1”不是 https://erp.example.com 这样的来源，已略去</translation>
    </message>
    <message>
        <source>zpchj-service: no web page origin is allowed yet ([service] Origins)</source>
        <translation>zpchj-service：尚未允许任何网页来源（[service] Origins）</translation>
    </message>
    <message>
        <source>zpchj-service: XDG_RUNTIME_DIR is not set; no token, only allowed web pages are answered</source>
        <translation>zpchj-service：未设置 XDG_RUNTIME_DIR；没有令牌，只回答获准的网页</translation>
    </message>
    <message>
        <source>zpchj-service: cannot write the token file %1: %2</source>
        <translation>zpchj-service：无法写入令牌文件 %1：%2</translation>
    </message>
    <message>
        <source>zpchj-service: cannot listen on 127.0.0.1:%1: %2</source>
        <translation>zpchj-service：无法在 127.0.0.1:%1 上监听：%2</translation>
    </message>
</context>
</TS>
