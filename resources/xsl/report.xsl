<?xml version="1.0" encoding="UTF-8"?>
<!--
  The author's review of an exported test as one HTML page: the goal groups and goals as headings,
  each goal's interpretation and comparison texts as lists, every group with its questions and
  options as form controls.

  The page is written as text, so every data text passes through an escaping template on its way
  out: "html" for captions, task texts, labels and attribute values; "php-string" for the texts
  that stand inside the runner's PHP label fragments; "js-string" for the texts that stand inside
  the page's own scripts. The converter blanks the first and the last line of the output, so the
  page sits between two empty lines.

  Every look-up goes through a key, so the page grows in step with the document.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="utf-8"/>

  <!--
    The whole page is one growing text, and libxslt appends to it cheaply only while nothing else
    has been written in between. A variable with content instead of "select" is written as a
    fragment of its own, after which the next piece of the page copies the page so far. So no
    variable here has content: values are computed with "select", escaped texts are written again
    where they are needed twice, and the look-ups go through keys over the test document itself.
  -->

  <xsl:key name="goalGroupByName" match="/test/goalgroup" use="@name"/>
  <!-- A goal's caption is looked up among the goals of goal groups only. -->
  <xsl:key name="goalByName" match="/test/goalgroup/goal" use="@name"/>
  <!-- The goal-group choice: one option per goal group, its goto naming the goal group's goal
       choice group. An option without a goto stands for the id "". -->
  <xsl:key name="goalGroupOptionByGoto" match="/test/group[@id = '1']/question/option" use="string(@goto)"/>
  <!-- Options of groups that have an id, by their goto: among them the goal choices, each an
       option of a group that a goal-group option names, its goto naming the goal's first group.
       Options without a goto are many and are left out, as one key value shared by many nodes
       costs libxslt time in the square of their number; the few goal choices among them are
       below. -->
  <xsl:key name="optionOfGroupByGoto" match="/test/group[@id]/question/option[string(@goto)]" use="@goto"/>

  <!-- The goal choice groups, and their options without a goto, which stand for the id "". -->
  <xsl:variable name="goalChoiceGroups" select="/test/group[@id][key('goalGroupOptionByGoto', string(@id))]"/>
  <xsl:variable name="goalChoicesWithoutGoto" select="$goalChoiceGroups/question/option[not(string(@goto))]"/>

  <xsl:template match="/">
    <xsl:apply-templates select="test"/>
  </xsl:template>

  <xsl:template match="test">
    <xsl:text><![CDATA[
<html>
<head>
<title>Модуль тестирования службы знакомств</title>
<link rel="stylesheet" type="text/css" href="report.css">
<script type="text/javascript" src="js/slider.js"></script>
<script type="text/javascript">
function setValue(control, value) {
  if (control.value == '') {
    control.value = value;
    value++;
  }
  return value;
}
</script>
</head>
<body>
]]></xsl:text>
    <xsl:for-each select="group">
      <xsl:variable name="id" select="string(@id)"/>
      <xsl:variable name="goalGroupOptions" select="key('goalGroupOptionByGoto', $id)"/>
      <!-- The goal choices that lead here, each standing once for every goal-group option that
           names its group. -->
      <xsl:variable name="goalOptions"
                    select="key('optionOfGroupByGoto', $id)[key('goalGroupOptionByGoto', string(../../@id))]
                            | $goalChoicesWithoutGoto[$id = '']"/>
      <xsl:choose>
        <xsl:when test="$id = '1'">
          <xsl:text><![CDATA[<h1>Тесты</h1>
]]></xsl:text>
        </xsl:when>
        <!-- An id that two goal groups or two goals share picks neither; the group falls through. -->
        <xsl:when test="count($goalGroupOptions) = 1">
          <xsl:text><![CDATA[<h2>Раздел&nbsp;:&nbsp;]]></xsl:text>
          <xsl:call-template name="html">
            <xsl:with-param name="text"
                            select="string(key('goalGroupByName', substring-after($goalGroupOptions/@ifchecked, ':'))/@caption)"/>
          </xsl:call-template>
          <xsl:text><![CDATA[</h2>
]]></xsl:text>
        </xsl:when>
        <xsl:when test="count($goalOptions) = 1 and count(key('goalGroupOptionByGoto', string($goalOptions/../../@id))) = 1">
          <xsl:variable name="goal" select="key('goalByName', substring-after($goalOptions/@ifchecked, ':'))[1]"/>
          <xsl:text><![CDATA[<h3>Тест&nbsp;:&nbsp;]]></xsl:text>
          <xsl:call-template name="html">
            <xsl:with-param name="text" select="string($goal/@caption)"/>
          </xsl:call-template>
          <xsl:text><![CDATA[</h3>
<h4>Интерпретации:</h4>
]]></xsl:text>
          <xsl:call-template name="list">
            <xsl:with-param name="items" select="$goal/interpretation/text"/>
          </xsl:call-template>
          <xsl:text><![CDATA[<h4>Сравнения:</h4>
]]></xsl:text>
          <xsl:call-template name="list">
            <xsl:with-param name="items" select="$goal/comparison/text"/>
          </xsl:call-template>
          <xsl:text><![CDATA[<h4>Вопросы:</h4>
]]></xsl:text>
          <xsl:apply-templates select="." mode="render"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="." mode="render"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
    <xsl:text><![CDATA[</body>
</html>
]]></xsl:text>
  </xsl:template>

  <xsl:template name="list">
    <xsl:param name="items"/>
    <xsl:text><![CDATA[<ul>
]]></xsl:text>
    <xsl:for-each select="$items">
      <xsl:text><![CDATA[<li>]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="string(.)"/>
      </xsl:call-template>
      <xsl:text><![CDATA[</li>
]]></xsl:text>
    </xsl:for-each>
    <xsl:text><![CDATA[</ul>
]]></xsl:text>
  </xsl:template>

  <!-- A group: its task, its questions, then its lists, each with its own task and questions. -->
  <xsl:template match="group" mode="render">
    <xsl:text><![CDATA[<div class="group">
]]></xsl:text>
    <xsl:if test="@male">
      <xsl:text><![CDATA[<div class="task">]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@male"/>
      </xsl:call-template>
      <xsl:text><![CDATA[</div>
]]></xsl:text>
    </xsl:if>
    <xsl:apply-templates select="question"/>
    <xsl:for-each select="list">
      <xsl:if test="@male">
        <xsl:text><![CDATA[<div class="task" name="list" id="list">]]></xsl:text>
        <xsl:call-template name="html">
          <xsl:with-param name="text" select="@male"/>
        </xsl:call-template>
        <xsl:text><![CDATA[</div>
]]></xsl:text>
      </xsl:if>
      <xsl:apply-templates select="question"/>
    </xsl:for-each>
    <xsl:text><![CDATA[</div>
]]></xsl:text>
  </xsl:template>

  <xsl:template match="question">
    <!-- The position number: for an option id q12o3 it is 12. -->
    <xsl:variable name="p" select="substring-before(substring-after(option[1]/@id, 'q'), 'o')"/>
    <xsl:variable name="type" select="string(@type)"/>
    <xsl:variable name="qid" select="generate-id()"/>
    <xsl:variable name="valueBar" select="contains($type, 'value-bar')"/>
    <xsl:variable name="radio" select="$type = 'single' or $type = 'enum'"/>
    <xsl:variable name="checkBox" select="$type = 'multiple' or $type = 'enum-multiple'"/>

    <xsl:text><![CDATA[<div id="d]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="$p"/>
    </xsl:call-template>
    <xsl:text><![CDATA[" name="d]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="$p"/>
    </xsl:call-template>
    <xsl:text><![CDATA[" class="question"]]></xsl:text>
    <xsl:if test="$p != '1'">
      <xsl:text><![CDATA[ style="display: none"]]></xsl:text>
    </xsl:if>
    <xsl:text><![CDATA[>
]]></xsl:text>
    <xsl:if test="$type = 'click-range'">
      <xsl:text><![CDATA[<script type="text/javascript">var counter_]]></xsl:text>
      <xsl:value-of select="$qid"/>
      <xsl:text><![CDATA[ = 0;</script>
]]></xsl:text>
    </xsl:if>
    <xsl:if test="@male">
      <xsl:text><![CDATA[<div class="task">]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@male"/>
      </xsl:call-template>
      <xsl:text><![CDATA[</div>
]]></xsl:text>
    </xsl:if>
    <xsl:if test="$valueBar">
      <xsl:text><![CDATA[<table class="value_bar_table" cellpadding="0" cellspacing="0" border="0">
]]></xsl:text>
    </xsl:if>
    <xsl:if test="$type = 'value'">
      <xsl:text><![CDATA[<input type="text" class="question_value" size="200px" name="]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@id"/>
      </xsl:call-template>
      <xsl:value-of select="$qid"/>
      <xsl:text><![CDATA[" id="]]></xsl:text>
      <xsl:value-of select="$qid"/>
      <xsl:text><![CDATA[">
]]></xsl:text>
    </xsl:if>
    <xsl:for-each select="option">
      <xsl:choose>
        <xsl:when test="$type = 'click-range'">
          <xsl:call-template name="click-range-option">
            <xsl:with-param name="p" select="$p"/>
            <xsl:with-param name="qid" select="$qid"/>
            <xsl:with-param name="position" select="position()"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$valueBar">
          <xsl:call-template name="value-bar-option"/>
        </xsl:when>
        <xsl:when test="$radio">
          <xsl:call-template name="radio-option">
            <xsl:with-param name="qid" select="$qid"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$checkBox">
          <xsl:call-template name="checkbox-option">
            <xsl:with-param name="qid" select="$qid"/>
          </xsl:call-template>
        </xsl:when>
      </xsl:choose>
      <xsl:if test="not($valueBar)">
        <xsl:text><![CDATA[<br>
]]></xsl:text>
      </xsl:if>
    </xsl:for-each>
    <xsl:if test="$valueBar">
      <xsl:text><![CDATA[</table>
]]></xsl:text>
    </xsl:if>
    <xsl:text><![CDATA[</div>
]]></xsl:text>
  </xsl:template>

  <!-- A numbered field, its hidden twin that the runner reads, and the link that numbers them:
       the next number of the question's counter, and "scale:number" in the twin. -->
  <xsl:template name="click-range-option">
    <xsl:param name="p"/>
    <xsl:param name="qid"/>
    <xsl:param name="position"/>
    <xsl:variable name="field" select="concat('q', $p, 'o', $position, 'id', $qid)"/>
    <xsl:text><![CDATA[<input type="text" size="3" readonly name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="$field"/>
    </xsl:call-template>
    <xsl:text><![CDATA[" id="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="$field"/>
    </xsl:call-template>
    <xsl:text><![CDATA["><input type="hidden" name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="$field"/>
    </xsl:call-template>
    <xsl:text><![CDATA[h" id="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="$field"/>
    </xsl:call-template>
    <xsl:text><![CDATA[h"><a href="javascript:void(0)" onclick="counter_]]></xsl:text>
    <xsl:value-of select="$qid"/>
    <xsl:text><![CDATA[ = setValue(document.getElementById(']]></xsl:text>
    <xsl:call-template name="js-string-in-attribute">
      <xsl:with-param name="text" select="$field"/>
    </xsl:call-template>
    <xsl:text><![CDATA['), counter_]]></xsl:text>
    <xsl:value-of select="$qid"/>
    <xsl:text><![CDATA[); document.getElementById(']]></xsl:text>
    <xsl:call-template name="js-string-in-attribute">
      <xsl:with-param name="text" select="$field"/>
    </xsl:call-template>
    <xsl:text><![CDATA[h').value = ']]></xsl:text>
    <xsl:call-template name="js-string-in-attribute">
      <xsl:with-param name="text" select="concat(@scale, ':')"/>
    </xsl:call-template>
    <xsl:text><![CDATA[' + document.getElementById(']]></xsl:text>
    <xsl:call-template name="js-string-in-attribute">
      <xsl:with-param name="text" select="$field"/>
    </xsl:call-template>
    <xsl:text><![CDATA[').value; return false;">]]></xsl:text>
    <xsl:call-template name="label"/>
    <xsl:text><![CDATA[</a>]]></xsl:text>
  </xsl:template>

  <!-- A row of the value-bar table: the label, the slider, and the field the slider fills. -->
  <xsl:template name="value-bar-option">
    <xsl:text><![CDATA[<tr><td width="30%">]]></xsl:text>
    <xsl:call-template name="label">
      <xsl:with-param name="plain" select="true()"/>
    </xsl:call-template>
    <xsl:text><![CDATA[</td><td width="15%"><script type="text/javascript">
new slider({'s_name' : ']]></xsl:text>
    <xsl:call-template name="js-string">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:text><![CDATA[', 'scale_name' : ']]></xsl:text>
    <xsl:call-template name="js-string">
      <xsl:with-param name="text" select="@scale"/>
    </xsl:call-template>
    <xsl:text><![CDATA[', 'n_minValue' : 0, 'n_maxValue' : 10, 'n_value' : 20, 'n_step' : 1}, {'b_vertical' : false, 'b_watch' : true, 'n_controlWidth' : 120, 'n_controlHeight' : 16, 'n_sliderWidth' : 15, 'n_sliderHeight' : 16, 'n_pathLeft' : 1, 'n_pathTop' : 1, 'n_pathLength' : 103, 's_imgControl' : 'img/blueh_bg.gif', 's_imgSlider' : 'img/blueh_sl.gif', 'n_zIndex' : 1});
</script></td><td><input type="text" size="3" readonly name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:text><![CDATA[" id="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:text><![CDATA[" value="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@ifchecked"/>
    </xsl:call-template>
    <xsl:text><![CDATA["><input type="hidden" name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:text><![CDATA[h" id="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:text><![CDATA[h"></td></tr>
]]></xsl:text>
  </xsl:template>

  <!-- A radio button named after the question part of the option id (q12 of q12o3), its value
       the rest of the id in brackets followed by the assignment the runner performs. -->
  <xsl:template name="radio-option">
    <xsl:param name="qid"/>
    <xsl:variable name="oid" select="generate-id()"/>
    <xsl:text><![CDATA[<input type="radio" id="]]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA[" name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="substring-before(@id, 'o')"/>
    </xsl:call-template>
    <xsl:value-of select="$qid"/>
    <xsl:text><![CDATA[" value="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="concat('[', substring-after(@id, 'o'), ']', @ifchecked)"/>
    </xsl:call-template>
    <xsl:text><![CDATA["><a href="javascript:void(0)" onclick="document.getElementById(']]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA[').checked = true; return false;">]]></xsl:text>
    <xsl:call-template name="label"/>
    <xsl:text><![CDATA[</a>]]></xsl:text>
  </xsl:template>

  <xsl:template name="checkbox-option">
    <xsl:param name="qid"/>
    <xsl:variable name="oid" select="generate-id()"/>
    <xsl:text><![CDATA[<input type="checkbox" id="]]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA[" name="]]></xsl:text>
    <xsl:call-template name="html">
      <xsl:with-param name="text" select="@id"/>
    </xsl:call-template>
    <xsl:value-of select="$qid"/>
    <xsl:text>"</xsl:text>
    <xsl:if test="@ifchecked">
      <xsl:text><![CDATA[ value="]]></xsl:text>
      <xsl:call-template name="html">
        <xsl:with-param name="text" select="@ifchecked"/>
      </xsl:call-template>
      <xsl:text>"</xsl:text>
    </xsl:if>
    <xsl:text><![CDATA[><a href="javascript:void(0)" onclick="var box = document.getElementById(']]></xsl:text>
    <xsl:value-of select="$oid"/>
    <xsl:text><![CDATA['); box.checked = !box.checked; return false;">]]></xsl:text>
    <xsl:call-template name="label"/>
    <xsl:text><![CDATA[</a>]]></xsl:text>
  </xsl:template>

  <!-- An option's label. With both texts the runner chooses on the respondent's sex:
         <?php echo ($respondent->sex == 'm') ? 'male text' : 'female text'; ?>
       the texts escaped for HTML and then for PHP single-quoted strings, so that neither a quote
       nor "?>" inside them ends the string or the fragment. The plain form (value-bar rows,
       where the label is shown as it stands) is the same choice without the PHP tags. With one
       text only, that text. -->
  <xsl:template name="label">
    <xsl:param name="plain" select="false()"/>
    <xsl:choose>
      <xsl:when test="@male and @female">
        <xsl:if test="not($plain)">
          <xsl:text><![CDATA[<?php ]]></xsl:text>
        </xsl:if>
        <xsl:text><![CDATA[echo ($respondent->sex == 'm') ? ']]></xsl:text>
        <xsl:call-template name="php-string">
          <xsl:with-param name="text" select="@male"/>
        </xsl:call-template>
        <xsl:text><![CDATA[' : ']]></xsl:text>
        <xsl:call-template name="php-string">
          <xsl:with-param name="text" select="@female"/>
        </xsl:call-template>
        <xsl:text>';</xsl:text>
        <xsl:if test="not($plain)">
          <xsl:text><![CDATA[ ?>]]></xsl:text>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="html">
          <xsl:with-param name="text" select="concat(@male, @female)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Escaping. Each kind has its set of special characters and replaces each of them by a fixed
       text; the kinds' replacements never bring in a character that a later step of the same kind
       would replace again, so every kind is one replacement per character. -->

  <!-- Attribute values and element texts of the page. -->
  <xsl:template name="html">
    <xsl:param name="text"/>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="specials" select="'&amp;&lt;&gt;&quot;'"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A text inside a PHP single-quoted string that is itself HTML text. -->
  <xsl:template name="php-string">
    <xsl:param name="text"/>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="specials" select="concat('\', &quot;'&quot;, '&amp;&lt;&gt;&quot;')"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A text inside a single-quoted script string of a script element: no quote or backslash
       ends the string, no line break splits it, no "<" can start "</script" and, as for the
       HTML texts, no "<?" or "?>" is left for PHP to take as its own. -->
  <xsl:template name="js-string">
    <xsl:param name="text"/>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="specials" select="concat('\', &quot;'&lt;&gt;&#13;&#10;&quot;)"/>
      <xsl:with-param name="script" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The same, for a script string that stands in an attribute value: escaped for the script,
       then for HTML. -->
  <xsl:template name="js-string-in-attribute">
    <xsl:param name="text"/>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="specials" select="concat('\', &quot;'&lt;&gt;&#13;&#10;&amp;&quot;, '&quot;')"/>
      <xsl:with-param name="script" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Writes text with each of its specials replaced: the part before the first special as it
       stands, that special's replacement ("<" and ">" have one for scripts and one for HTML), then
       the rest the same way. Every kind counts "<" among its specials, so turning every special
       into "<" finds the first of them in one pass. A long text is halved first, which keeps the
       recursion shallow however many specials the text holds. -->
  <xsl:template name="escape">
    <xsl:param name="text"/>
    <xsl:param name="specials"/>
    <xsl:param name="script" select="false()"/>
    <xsl:variable name="marked" select="translate($text, $specials, '&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;')"/>
    <xsl:choose>
      <xsl:when test="not(contains($marked, '&lt;'))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="string-length($text) &gt; 256">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="escape">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="specials" select="$specials"/>
          <xsl:with-param name="script" select="$script"/>
        </xsl:call-template>
        <xsl:call-template name="escape">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
          <xsl:with-param name="specials" select="$specials"/>
          <xsl:with-param name="script" select="$script"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="before" select="substring-before($marked, '&lt;')"/>
        <xsl:variable name="special" select="substring($text, string-length($before) + 1, 1)"/>
        <xsl:value-of select="$before"/>
        <xsl:choose>
          <xsl:when test="$special = '&amp;'">&amp;amp;</xsl:when>
          <xsl:when test="$special = '&quot;'">&amp;quot;</xsl:when>
          <xsl:when test="$special = '&lt;' and $script">\x3C</xsl:when>
          <xsl:when test="$special = '&lt;'">&amp;lt;</xsl:when>
          <xsl:when test="$special = '&gt;' and $script">\x3E</xsl:when>
          <xsl:when test="$special = '&gt;'">&amp;gt;</xsl:when>
          <xsl:when test="$special = '\'">\\</xsl:when>
          <xsl:when test="$special = &quot;'&quot;">\'</xsl:when>
          <xsl:when test="$special = '&#13;'">\r</xsl:when>
          <xsl:when test="$special = '&#10;'">\n</xsl:when>
        </xsl:choose>
        <xsl:call-template name="escape">
          <xsl:with-param name="text" select="substring($text, string-length($before) + 2)"/>
          <xsl:with-param name="specials" select="$specials"/>
          <xsl:with-param name="script" select="$script"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
